// The host's scene list, storyboard and motion-clip reader: clips from video files
// and patterns laid out in one global frame space, read field by field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/session.h"
#include "host/main.h"
#include "host/nsl.h"
#include "host/nxtl.h"
#include "host/ug.h"
#include "host/um.h"
#include "media/pattern.h"
#include "support/media_files.h"
#include "support/pattern_frame.h"
#include "support/test_home.h"

namespace {

// These three repeat what numberedGraph and makeClip spell out as text (s=64x48 and -frames:v 12),
// so a change here needs the same change there.
constexpr int kClipWidth = 64;
constexpr int kClipHeight = 48;
constexpr int kClipFrames = 12;

// Frame k of the test clips: luminance 16 + 16 k on the left half, 200 on the right.
std::string numberedGraph() {
  // Frame 0 has luminance 16 and frame 11 has 192, still below the 200 of the right half. Steps of
  // 16 let a tolerance of 1 identify the frame without doubt, and 128 in both chroma planes keeps
  // the picture grey.
  return "nullsrc=s=64x48:r=25,format=yuv420p,"
         "geq=lum='if(lt(X,32),16+16*N,200)':cb=128:cr=128";
}

// Luminance is the top byte of a YUVA word and alpha the lowest, which the tests read with & 0xFF.
int luma(uint32_t word) { return static_cast<int>(word >> 24); }

uint32_t pixel(const Image* image, int x, int y) {
  return static_cast<const uint32_t*>(image->data)[y * image->width + x];
}

class HostScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    home = freshTestHome();
    // Counted before the test allocates anything; TearDown expects the same number again, so
    // fields and frames have to be freed in the test that made them.
    startImages = hostSession().liveImages;
  }
  void TearDown() override { EXPECT_EQ(hostSession().liveImages, startImages); }

  // A clip of the numbered frames in the home folder, encoded with the options.
  std::string makeClip(const std::string& name, const std::string& codec) {
    const std::string path = home + "/media/" + name;
    // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void. If
    // encoding fails, the path is still returned and the test goes on with it.
    EXPECT_TRUE(makeMedia(path, numberedGraph(), "-frames:v 12 " + codec));
    return path;
  }

  // For a readable clip, frames = 0 means its whole length, as scene 12 in the first test shows.
  // An empty name turns into "Scene " and the id.
  static HostScene scene(uint32_t id, const std::string& source, int32_t frames = 0,
                         const std::string& name = "") {
    HostScene s;
    s.id = id;
    s.name = name.empty() ? "Scene " + std::to_string(id) : name;
    s.source = source;
    s.frames = frames;
    return s;
  }

  // Reads one field of the global frame space at the clip's size; -1 on failure.
  int readField(int32_t field, Image* into, int32_t mode = kUmModeNormal) {
    // A field number is twice the global frame number plus 0 or 1, so global frame 100 consists of
    // fields 200 and 201. The size of the image passed in decides the size of the picture
    // delivered.
    return umGetField(umOpen(0, 0), into, mode, field);
  }

  std::string home;
  int64_t startImages = 0;
};

// ---------------------------------------------------------------------------
// Scene list

TEST_F(HostScenes, SceneListWalksTheProjectWithItsLengthsAndFrameRanges) {
  const std::string clip = makeClip("clip.mkv", "-c:v ffv1");
  // The lengths cover the cases: a pattern's own count, the whole clip, an unknown pattern with no
  // frames, a clip trimmed to 5, and a wish for 99 frames that is cut to the 12 the file has.
  hostSession().scenes = {scene(11, "pattern:bars", 30, "Bars \u00e4"), scene(12, clip),
                          scene(13, "pattern:nothing"), scene(14, clip, 5),
                          scene(15, clip, 99)};

  struct Expected {
    uint32_t id;
    int32_t length;
  };
  const std::vector<Expected> expected = {{11, 30}, {12, kClipFrames}, {13, 0}, {14, 5},
                                          {15, kClipFrames}};
  std::vector<NslAVRecord*> records;
  for (NslAVRecord* r = nslGetFirstScene(); r; r = nslGetNextScene(r)) records.push_back(r);
  // ASSERT, because the loop below runs over the records and uses the same index into the expected
  // list.
  ASSERT_EQ(records.size(), expected.size());

  // Starting at -1 makes the gap rule apply to the first clip too: it has to begin above global
  // frame 0.
  int32_t previousEnd = -1;
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    NslAVRecord* r = records[i];
    EXPECT_EQ(nslAVRecordGetUniqueID(r), expected[i].id);
    EXPECT_EQ(nslGetTrimmedAVRecordLength(r), expected[i].length);
    // Looking up the id must give the same pointer as the walk, not an equal copy.
    EXPECT_EQ(mainGetAVRecordFromId(expected[i].id, mainGetActiveProjectNumber()), r);
    EXPECT_EQ(nslGetVideoFrameOffset(r, -1), -1);
    // The length is the first offset past the end. For the scene without frames this asks for
    // offset 0, which must be refused as well.
    EXPECT_EQ(nslGetVideoFrameOffset(r, expected[i].length), -1);
    // The scene without frames takes no part in the range check. Skipping it leaves previousEnd at
    // the clip before, so the gap is then checked between scenes 12 and 14.
    if (expected[i].length == 0) {
      EXPECT_EQ(nslAVRecordGetReferenceFrame(r), -1);
      continue;
    }
    const int32_t first = nslGetVideoFrameOffset(r, 0);
    const int32_t last = nslGetVideoFrameOffset(r, expected[i].length - 1);
    EXPECT_EQ(last - first, expected[i].length - 1);
    EXPECT_EQ(nslAVRecordGetReferenceFrame(r), first);
    // Clips do not touch: a frame that strays past a clip's end reads nothing.
    EXPECT_GT(first, previousEnd + 1);
    // At least one global frame stays free between two clips: after a clip ending at 40 the next
    // may begin at 42 but not at 41.
    previousEnd = last;
  }
  EXPECT_EQ(std::u16string(nslGetAVRecordName(records[0])), u"Bars \u00e4");
  EXPECT_EQ(std::u16string(nslGetAVRecordName(records[1])), u"Scene 12");

  // Records stay the same from walk to walk; unknown ids and other projects give none.
  EXPECT_EQ(nslGetFirstScene(), records[0]);
  EXPECT_EQ(nslGetNextScene(records.back()), nullptr);
  EXPECT_EQ(nslGetNextScene(nullptr), nullptr);
  EXPECT_EQ(mainGetAVRecordFromId(99, mainGetActiveProjectNumber()), nullptr);
  EXPECT_EQ(mainGetAVRecordFromId(11, mainGetActiveProjectNumber() + 1), nullptr);

  // The record pointers are used after this line, so they have to outlive the scenes they were
  // made for.
  hostSession().scenes.clear();
  EXPECT_EQ(nslGetFirstScene(), nullptr);
  // A record whose scene left the project has no frames any more.
  EXPECT_EQ(nslGetTrimmedAVRecordLength(records[0]), 0);
  EXPECT_EQ(nslGetVideoFrameOffset(records[0], 0), -1);
}

// ---------------------------------------------------------------------------
// Motion-clip reader

TEST_F(HostScenes, ReaderDecodesFileFramesInAnyOrder) {
  // All key frames, and long groups with B-frames (lossless, so values are exact).
  const std::vector<std::string> clips = {
      makeClip("intra.mkv", "-c:v ffv1 -g 1"),
      makeClip("long.mp4", "-c:v libx264 -qp 0 -g 4 -bf 2 -pix_fmt yuv420p")};
  // Forwards, backwards and in jumps, with frame 7 twice in a row. In the clip with groups of
  // four, going back means that decoding must restart at an earlier key frame.
  const std::vector<std::vector<int>> orders = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
      {3, 9, 1, 10, 0, 7, 7, 2, 11, 5}};
  for (const std::string& clip : clips) {
    hostSession().scenes = {scene(21, clip)};
    NslAVRecord* record = nslGetFirstScene();
    ASSERT_EQ(nslGetTrimmedAVRecordLength(record), kClipFrames) << clip;
    // A field has half the rows of its frame, here 24 of 48, at full width, so no scaling blurs
    // the values.
    Image* field = opAllocImage(kClipWidth, kClipHeight / 2, kImageYUVA, 0);
    for (const std::vector<int>& order : orders)
      for (int k : order) {
        SCOPED_TRACE(clip + " frame " + std::to_string(k));
        for (int parity = 0; parity < 2; ++parity) {
          ASSERT_EQ(readField(2 * nslGetVideoFrameOffset(record, k) + parity, field), 0);
          // Column 5 is well inside the numbered half and column 50 inside the constant one, away
          // from the edge at 32. The rows of a frame are alike, so both fields must show the same
          // value: 64 for frame 3.
          EXPECT_NEAR(luma(pixel(field, 5, 7)), 16 + 16 * k, 1);
          EXPECT_NEAR(luma(pixel(field, 50, 7)), 200, 1);
          EXPECT_EQ(pixel(field, 5, 7) & 0xFF, 0xFFu);
        }
      }
    opFreeImage(field);
  }
}

TEST_F(HostScenes, ReaderBringsEveryColourSpaceToStudioRangeBt601) {
  struct Case {
    const char* name;
    const char* matrix;  // of the encoded samples
    const char* space;   // as the file declares it
    const char* range;
    const char* format;
  };
  // The matrix goes to the scale filter and the space to the encoder, which name the same thing
  // differently: smpte170m and bt470bg both stand for the BT.601 matrix. The last file stores RGB,
  // so it needs a conversion the others do not.
  const std::vector<Case> cases = {
      {"bt709.mkv", "bt709", "bt709", "tv", "yuv444p"},
      {"bt601.mkv", "bt601", "smpte170m", "tv", "yuv420p"},
      {"full.mkv", "bt601", "bt470bg", "pc", "yuv444p"},
      {"rgb.mkv", "bt601", "rgb", "pc", "bgr0"},
  };
  // One expected word for the whole table: the files store the colour differently, but the reader
  // has to undo that.
  const uint32_t want = ugRGB2YUV(0xC85028FF);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = home + "/media/" + c.name;
    // The graph converts the samples, while the encoder options further down only label the file.
    // The two must agree, or the reader would rightly decode to another colour.
    const std::string graph = std::string("color=c=0xC85028:s=64x48:r=25,format=rgb24,") +
                              "scale=out_color_matrix=" + c.matrix + ":out_range=" + c.range +
                              ",format=" + c.format;
    ASSERT_TRUE(makeMedia(path, graph,
                          std::string("-frames:v 2 -c:v ffv1 -colorspace ") + c.space +
                              " -color_range " + c.range));
    hostSession().scenes = {scene(25, path)};
    Image* field = opAllocImage(kClipWidth, kClipHeight / 2, kImageYUVA, 0);
    // Offset 1 is the second and last frame of the clip.
    ASSERT_EQ(readField(2 * nslGetVideoFrameOffset(nslGetFirstScene(), 1), field), 0);
    const uint32_t got = pixel(field, 30, 10);
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR((got >> shift) & 0xFF, (want >> shift) & 0xFF, 2) << std::hex << got;
    opFreeImage(field);
  }
}

TEST_F(HostScenes, TwoFieldsOfOneFrameCostOneDecode) {
  hostSession().scenes = {scene(31, makeClip("intra.mkv", "-c:v ffv1 -g 1")),
                          scene(32, "pattern:noise", 10)};
  NslAVRecord* file = nslGetFirstScene();
  NslAVRecord* pattern = nslGetNextScene(file);
  Image* field = opAllocImage(kClipWidth, kClipHeight / 2, kImageYUVA, 0);

  struct Read {
    NslAVRecord* record;
    int frame;
    int parity;
    int64_t decodes;  // frames decoded or generated by this read
  };
  // The order of the rows matters, since each read relies on what the earlier ones left behind.
  // Frame 2 of the file is decoded in the fifth row and must still be there in the last, after a
  // pattern frame was generated in between.
  const std::vector<Read> reads = {
      {file, 5, 0, 1},    {file, 5, 1, 0},    {file, 5, 0, 0},  // one frame, cached
      {file, 6, 1, 1},    {file, 2, 0, 1},                      // onwards and back
      {pattern, 3, 0, 1}, {pattern, 3, 1, 0}, {file, 2, 1, 0},  // both kept
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.frame);
    // The counter runs on through the test, so only its difference across one read tells what that
    // read cost.
    const int64_t before = hostSession().framesDecoded;
    ASSERT_EQ(readField(2 * nslGetVideoFrameOffset(r.record, r.frame) + r.parity, field), 0);
    EXPECT_EQ(hostSession().framesDecoded - before, r.decodes);
  }
  // Another size is another picture of the frame, scaled from the decoded frame the
  // decoder still holds.
  Image* small = opAllocImage(kClipWidth / 2, kClipHeight / 4, kImageYUVA, 0);
  // Frame 2 is the last file frame the table decoded. Asking for any other here could cost a
  // decode and would not test the scaling alone.
  const int64_t before = hostSession().framesDecoded;
  ASSERT_EQ(readField(2 * nslGetVideoFrameOffset(file, 2), small), 0);
  EXPECT_EQ(hostSession().framesDecoded - before, 0);
  // At half width the numbered half covers columns 0 to 15, so column 3 is inside it and must show
  // 48.
  EXPECT_NEAR(luma(pixel(small, 3, 2)), 16 + 16 * 2, 1);
  opFreeImage(small);
  opFreeImage(field);
}

TEST_F(HostScenes, FieldsInterleaveIntoTheFrameInTheReportedOrder) {
  hostSession().scenes = {scene(41, "pattern:gradient", 8)};
  NslAVRecord* record = nslGetFirstScene();
  const int32_t f = nslGetVideoFrameOffset(record, 6);
  Image* expected = opAllocImage(34, 2 * 9, kImageYUVA, 0);
  // Drawn straight by the pattern code at full frame height, so the comparison does not depend on
  // the reader's own splitting into fields.
  patternRows(PatternKind::kGradient, 6, viewOf(expected), 0, expected->height);

  for (bool lowerFirst : {false, true}) {
    SCOPED_TRACE(lowerFirst);
    hostSession().lowerFieldFirst = lowerFirst;
    EXPECT_EQ(umGetFirstFieldStatus(), lowerFirst ? 1 : 0);
    Image* first = opAllocImage(34, 9, kImageYUVA, 0);
    Image* second = opAllocImage(34, 9, kImageYUVA, 0);
    // Field 2 * f is the first in time whatever the setting. With the lower field first it holds
    // the lower rows, so the two images swap places below and the finished frame must be the same
    // in both rounds.
    ASSERT_EQ(readField(2 * f, first), 0);
    ASSERT_EQ(readField(2 * f + 1, second), 0);
    // As the operator does: the field order decides which field goes on top.
    Image* frame = umGetFirstFieldStatus() == 0 ? opMakeFrame(first, second, 0, 0)
                                                : opMakeFrame(second, first, 0, 0);
    ASSERT_NE(frame, nullptr);
    // 34 columns, 18 rows and 4 bytes each; one memcmp works because the rows are packed.
    EXPECT_EQ(0, std::memcmp(frame->data, expected->data, 34 * 18 * 4));
    opFreeImage(frame);
    opFreeImage(first);
    opFreeImage(second);
  }
  opFreeImage(expected);
}

TEST_F(HostScenes, PatternsMoveCarryTheirFrameNumberAndRepeat) {
  for (const char* name : {"pattern:bars", "pattern:gradient", "pattern:checker", "pattern:noise"}) {
    SCOPED_TRACE(name);
    // Long enough for frame 257, which is read below.
    hostSession().scenes = {scene(51, name, 300)};
    NslAVRecord* record = nslGetFirstScene();
    // An odd field size: 33 x 17, a frame of 33 x 34.
    std::vector<Image*> fields;
    // 257 does not fit in one byte and would come back as 1 if only eight bits of the number were
    // carried. The second 1 repeats an earlier frame after a jump, for the comparison of entries 1
    // and 4.
    for (int k : {0, 1, 2, 257, 1}) {
      Image* field = opAllocImage(33, 17, kImageYUVA, 0);
      ASSERT_EQ(readField(2 * nslGetVideoFrameOffset(record, k) + 1, field), 0);
      // The number is read back from the pixels, so it proves which frame was drawn and not just
      // which was asked for.
      EXPECT_EQ(patternFrameNumber(field), k);
      EXPECT_EQ(pixel(field, 32, 16) & 0xFF, 0xFFu);  // opaque
      fields.push_back(field);
    }
    const size_t bytes = 33 * 17 * 4;
    EXPECT_NE(std::memcmp(fields[0]->data, fields[1]->data, bytes), 0);
    EXPECT_NE(std::memcmp(fields[1]->data, fields[2]->data, bytes), 0);
    EXPECT_EQ(std::memcmp(fields[1]->data, fields[4]->data, bytes), 0);  // deterministic
    // Below the strip the picture itself moves from frame to frame.
    const int strip = patternStripRows(34) / 2 + 1;
    // The strip with the frame number differs between frames anyway, so it is left out. Its frame
    // rows are halved for a field and one more is skipped for an odd count. The pointers advance
    // in pixels, 33 to a row, while the length is in bytes, hence the factor 4.
    EXPECT_NE(std::memcmp(static_cast<uint32_t*>(fields[0]->data) + strip * 33,
                          static_cast<uint32_t*>(fields[1]->data) + strip * 33,
                          bytes - strip * 33 * 4),
              0);
    for (Image* f : fields) opFreeImage(f);
  }
}

TEST_F(HostScenes, ReaderRefusesWhatItCannotRead) {
  const std::string broken = home + "/media/broken.mkv";
  writeHomeFile("/media/broken.mkv", "this is not a video");
  hostSession().scenes = {scene(61, "pattern:bars", 10), scene(62, broken, 10)};
  NslAVRecord* bars = nslGetFirstScene();
  NslAVRecord* unreadable = nslGetNextScene(bars);
  // The scene asks for 10 frames, but a file that cannot be opened has none, whatever the scene
  // says.
  EXPECT_EQ(nslGetTrimmedAVRecordLength(unreadable), 0);
  EXPECT_NE(hostSession().lastLogText.find(broken), std::string::npos);

  const int32_t first = nslGetVideoFrameOffset(bars, 0);
  Image* field = opAllocImage(32, 16, kImageYUVA, 0);
  Image* mask = opAllocImage(32, 16, kImageMask, 0);
  // The one call that succeeds. The refused calls after it each change a single argument, so each
  // failure has one cause.
  EXPECT_EQ(readField(2 * first, field), 0);
  EXPECT_EQ(readField(2 * first - 1, field), -1);         // the gap before the clip
  // The last frame is first + 9, so this is the first field after the clip.
  EXPECT_EQ(readField(2 * (first + 10), field), -1);      // past its end
  EXPECT_EQ(readField(-2, field), -1);
  EXPECT_EQ(readField(2 * first, mask), -1);               // fields are type 1
  EXPECT_EQ(readField(2 * first, field, 1), -1);           // no such mode
  EXPECT_EQ(readField(2 * first, nullptr), -1);
  EXPECT_EQ(umGetField(nullptr, field, kUmModeNormal, 2 * first), -1);
  EXPECT_EQ(umOpen(0, 0), umOpen(0, 0));
  opFreeImage(mask);
  opFreeImage(field);
}

TEST_F(HostScenes, HardwareStatusAndReaderModes) {
  // No hardware is reported until the session is told so.
  EXPECT_EQ(nxtlGetHardwareStatus(), 0u);
  hostSession().hardwareStatus = kNxtlHardwarePresent;
  EXPECT_EQ(nxtlGetHardwareStatus() & kNxtlHardwarePresent, kNxtlHardwarePresent);

  hostSession().scenes = {scene(71, "pattern:checker", 10)};
  const int32_t first = nslGetVideoFrameOffset(nslGetFirstScene(), 0);
  Image* normal = opAllocImage(32, 16, kImageYUVA, 0);
  Image* hardware = opAllocImage(32, 16, kImageYUVA, 0);
  ASSERT_EQ(readField(2 * first, normal, kUmModeNormal), 0);
  ASSERT_EQ(readField(2 * first, hardware, kUmModeHardware), 0);
  // The mode must not alter the picture; it shows only in the counters checked next.
  EXPECT_EQ(std::memcmp(normal->data, hardware->data, 32 * 16 * 4), 0);
  // Both reads count here and only the second counts as a hardware read. Absolute numbers work
  // because this test makes no other reads.
  EXPECT_EQ(hostSession().fieldsRead, 2);
  EXPECT_EQ(hostSession().fieldsReadInHardwareMode, 1);
  opFreeImage(normal);
  opFreeImage(hardware);
}

// ---------------------------------------------------------------------------
// Storyboard

class HostStoryboard : public HostScenes {
 protected:
  void SetUp() override {
    // Goes first, so that the home folder and the image count are in place before the storyboard
    // is set up.
    HostScenes::SetUp();
    // Entries B, A, B: frames 0-19, 20-49 and 50-69 of the edited video.
    hostSession().scenes = {scene(81, "pattern:bars", 30), scene(82, "pattern:checker", 20)};
    // Scene 82 appears twice on purpose: code that looked for the effect by scene and not by entry
    // would mark both. The entries last 20, 30 and 20 frames, 70 together.
    hostSession().storyboard = {{82}, {81}, {82}};
    hostSession().effect.storyboard = true;
    hostSession().effect.handle = 7;
    // Frame 25 falls in the middle entry, which covers 20 to 49.
    hostSession().effect.startFrame = 25;
  }

  // For each entry: the scene id and whether the long effect starts there.
  std::vector<std::pair<uint32_t, bool>> walk() {
    std::vector<std::pair<uint32_t, bool>> entries;
    NslSBScene* cursor = nslSBAllocScene();
    EXPECT_NE(cursor, nullptr);
    // The walk ends at the first result other than 0. With an empty storyboard even the first call
    // fails, and the list stays empty.
    for (int32_t r = nslSBGetFirstScene(cursor); r == 0; r = nslSBGetNextScene(cursor)) {
      NslSBSceneInfo info;
      EXPECT_EQ(nslSBGetSceneInfo(cursor, &info), 0);
      entries.emplace_back(nslAVRecordGetUniqueID(info.record), info.longEffect != nullptr);
      if (info.longEffect) {
        EXPECT_EQ(nslSBLongFXGetOperator(info.longEffect), 7);
        // The position counts from the start of the edited video, so it is 25 here and not 5, the
        // offset within the entry.
        EXPECT_EQ(nslSBLongFXGetAbsolutePos(info.longEffect), hostSession().effect.startFrame);
      }
    }
    NslSBSceneInfo info;
    EXPECT_EQ(nslSBGetSceneInfo(cursor, &info), -1);  // walked past the end
    // Once past the end the cursor stays there; another step does not start the walk again.
    EXPECT_EQ(nslSBGetNextScene(cursor), -1);
    // The cursor belongs to the caller, who has to free it; the records it pointed to are not
    // freed here.
    nslSBFreeScene(cursor);
    return entries;
  }
};

TEST_F(HostStoryboard, WalkFindsTheLongEffectOnTheEntryUnderItsStart) {
  using Entries = std::vector<std::pair<uint32_t, bool>>;
  EXPECT_EQ(walk(), (Entries{{82, false}, {81, true}, {82, false}}));
  // The first frame of the third entry. An entry's range includes its start and excludes its end,
  // so the second one, ending at 49, no longer has the effect.
  hostSession().effect.startFrame = 50;
  EXPECT_EQ(walk(), (Entries{{82, false}, {81, false}, {82, true}}));
  hostSession().effect.startFrame = 70;  // past the edited video
  EXPECT_EQ(walk(), (Entries{{82, false}, {81, false}, {82, false}}));
  // Frame 0 would lie in the first entry, so the missing mark can only come from the flag switched
  // off next.
  hostSession().effect.startFrame = 0;
  hostSession().effect.storyboard = false;  // the effect sits on a scene, not here
  EXPECT_EQ(walk(), (Entries{{82, false}, {81, false}, {82, false}}));

  hostSession().storyboard.clear();
  EXPECT_EQ(walk(), Entries{});
  EXPECT_EQ(nslSBGetFirstScene(nullptr), -1);
  EXPECT_EQ(nslSBGetSceneInfo(nullptr, nullptr), -1);
  nslSBFreeScene(nullptr);
}

TEST_F(HostStoryboard, FinalFramePlaysTheEntriesOneAfterTheOther) {
  NslAVRecord* a = mainGetAVRecordFromId(81, mainGetActiveProjectNumber());
  NslAVRecord* b = mainGetAVRecordFromId(82, mainGetActiveProjectNumber());
  struct Case {
    int32_t frame;
    NslAVRecord* record;  // null: no picture there
    int32_t clipFrame;
  };
  // Both ends of each entry, where an error of one frame would show. The start of the entry is
  // subtracted: 49 - 20 = 29 is the last frame of scene 81, and 50 starts scene 82 again at 0.
  // Frames 70 and -1 lie just outside.
  const std::vector<Case> cases = {{0, b, 0},   {19, b, 19},  {20, a, 0},  {49, a, 29},
                                   {50, b, 0},  {69, b, 19},  {70, nullptr, 0},
                                   {-1, nullptr, 0}};
  Image* field = opAllocImage(64, 24, kImageYUVA, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    const int32_t got = nslSBGetFinalFrame(c.frame, 1);
    if (!c.record) {
      EXPECT_EQ(got, -1);
      continue;
    }
    // The result is a field number, not a frame number, and names the first field of the frame, so
    // it can go to readField unchanged.
    EXPECT_EQ(got, 2 * nslGetVideoFrameOffset(c.record, c.clipFrame));
    ASSERT_EQ(readField(got, field), 0);
    // Reads the frame number out of the picture, which confirms that the field number leads to the
    // right content as well.
    EXPECT_EQ(patternFrameNumber(field), c.clipFrame);
  }
  opFreeImage(field);
}

}  // namespace
