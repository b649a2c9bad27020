// The archive format's parts: record sizes of every version, the relative values and
// their edge cases, key-time normalisation and the names an archive may have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "archives/archive_files.h"
#include "archives/archives.h"
#include "archives/key_times.h"
#include "core/session.h"
#include "format/archive_record.h"
#include "format/byte_io.h"
#include "format/fields.h"
#include "key_nodes.h"
#include "model/layers.h"
#include "montavo3.h"
#include "support/composition_fixture.h"
#include "support/test_home.h"

namespace {

// Notes the host's count of live images before a test and compares it after the reset, so a test
// that leaves an image behind fails in TearDown even when its own checks pass.
class ArchiveFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    home = freshTestHome();
    useFrame(720, 576, 100);
    liveAtStart = hostSession().liveImages;
  }
  void TearDown() override {
    // The reset has to come before the comparison, so that whatever testState still holds is given
    // up first.
    resetOperatorState(&testState);
    EXPECT_EQ(hostSession().liveImages, liveAtStart);
  }
  std::string home;
  int64_t liveAtStart = 0;
};

TEST_F(ArchiveFormat, RecordSizesOfEveryVersion) {
  // Background header between the version and the layer count.
  EXPECT_EQ(archiveRecordBytes(compositionFields(), 4), 256u);
  // The steps match the fields later versions add to a layer: 4 bytes in version 2, 8 in version 3
  // and 4 in version 4. Key records stay at 112 bytes throughout.
  const size_t layerBytes[] = {2416, 2420, 2428, 2432};  // versions 1 to 4
  for (uint32_t v = 1; v <= 4; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(archiveRecordBytes(layerFields(), v), layerBytes[v - 1]);
    EXPECT_EQ(archiveRecordBytes(keyFields(), v), 112u);
  }
}

// Copies the eight bytes instead of casting the pointer, because a ratio may start at an offset
// such as 4 that is not a multiple of 8. The caller must leave eight bytes after the offset.
double ratioAt(const std::vector<uint8_t>& bytes, size_t at) {
  double d;
  std::memcpy(&d, bytes.data() + at, 8);
  return d;
}

TEST_F(ArchiveFormat, RelativeValuesAndTheirEdges) {
  // A stored ratio is the whole divided by the value. The wholes used here are 720 for x and
  // width, 50 for the key's time and 64 for the left crop: x 360 gives 720 / 360 = 2.0, frame 25
  // gives 50 / 25 = 2.0.
  const ArchiveWholes wholes{720, 576, 100, 50, 64, 48};
  struct Case {
    const char* name;
    int16_t x, width;
    int32_t frame;
    int16_t cropLeft;
    double xRatio, widthRatio, frameRatio, cropRatio;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Zero has two stored forms: infinity for x and width, 0.0 for time and crop. A crop of -1 means
  // no crop and is kept as -1.0, not turned into 64 / -1.
  const Case cases[] = {
      {"ordinary", 360, 240, 25, 16, 2.0, 3.0, 2.0, 4.0},
      {"zeros", 0, 0, 0, 0, inf, inf, 0.0, 0.0},
      {"negative place, no crop", -360, 720, 50, -1, -2.0, 1.0, 1.0, -1.0},
  };
  // Offsets in a key record: x 4, time 20, crop 40, width 72.
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Keyframe key{};
    key.x = t.x;
    key.width = t.width;
    key.frame = t.frame;
    key.cropLeft = t.cropLeft;
    ByteWriter out;
    writeArchiveFields(keyFields(), &key, wholes, &out);
    ASSERT_EQ(out.bytes.size(), 112u);
    EXPECT_EQ(ratioAt(out.bytes, 4), t.xRatio);
    EXPECT_EQ(ratioAt(out.bytes, 20), t.frameRatio);
    EXPECT_EQ(ratioAt(out.bytes, 40), t.cropRatio);
    EXPECT_EQ(ratioAt(out.bytes, 72), t.widthRatio);

    Keyframe back{};
    // Read with the same wholes, the ratios must give back the exact integers, and both stored
    // forms of zero must come back as 0.
    ByteReader in{out.bytes.data(), out.bytes.size()};
    readArchiveFields(keyFields(), 4, wholes, &in, &back);
    EXPECT_TRUE(in.ok);
    EXPECT_EQ(back.x, t.x);
    EXPECT_EQ(back.width, t.width);
    EXPECT_EQ(back.frame, t.frame);
    EXPECT_EQ(back.cropLeft, t.cropLeft);
  }
}

TEST_F(ArchiveFormat, DamagedRatiosReadAsZeroOrTheTypesLimit) {
  const ArchiveWholes wholes{720, 576, 100, 50, 64, 48};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double ratio;
    int16_t x;
  };
  // A tiny ratio would give 720 / 1e-300, far outside 16 bits, so x stops at the limit on that
  // side. The last ratio is sound and shows the rounding: 720 / 7 = 102.86 becomes 102.
  const Case cases[] = {{0.0, 0}, {nan, 0}, {-inf, 0}, {1e-300, 32767}, {-1e-300, -32768}, {7.0, 102}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.ratio);
    Keyframe key{};
    ByteWriter out;
    writeArchiveFields(keyFields(), &key, wholes, &out);
    // Only the x ratio, bytes 4 to 11 of an otherwise good record, is overwritten.
    std::memcpy(out.bytes.data() + 4, &t.ratio, 8);
    ByteReader in{out.bytes.data(), out.bytes.size()};
    readArchiveFields(keyFields(), 4, wholes, &in, &key);
    EXPECT_EQ(key.x, t.x);
  }
}

// The layer record alone, written against one project's wholes and read against
// another's: the span in proportion to the effect, key times in the new span (a path
// point at its start, a damaged time kept inside), a crop of the whole source stored
// as none and a partial one in proportion to the new source.
TEST_F(ArchiveFormat, LayerRecordBetweenTwoProjects) {
  Composition wide{};
  wide.frameWidth = 720;
  wide.frameHeight = 576;
  wide.effectFrames = 200;
  Layer* layer = newLayer(wide, kSourceStill, nullptr);
  ASSERT_NE(layer, nullptr);
  // The start is stored as 200 / 100 = 2.0 and lands on 100 / 2 = 50 in the shorter effect. The
  // end gives 100 * 199 / 200 = 99.5, which becomes 99.
  layer->startFrame = 100;
  layer->endFrame = 199;
  struct Stored {
    int32_t kind, frame;
    int16_t crop[4];
  };
  // Key times count from the layer's start. Frame 150 is 50 frames into a span of 100, so it lands
  // 25 into the new span of 50, on frame 75. A left crop of -1 makes the whole crop none, whatever
  // the other three sides say.
  const Stored stored[] = {{kKeyTimed, 100, {0, 0, 63, 47}},
                           {kKeyTimed, 150, {16, 12, 32, 24}},
                           {kKeyPathPoint, 777, {-1, -1, -1, -1}}, {kKeyTimed, 400, {-1, 5, 9, 9}}};
  for (const Stored& k : stored) {
    Keyframe* key = newKeyframe(wide, layer);
    ASSERT_NE(key, nullptr);
    key->kind = k.kind;
    key->frame = k.frame;
    key->x = 360;
    key->cropLeft = k.crop[0];
    key->cropTop = k.crop[1];
    key->cropRight = k.crop[2];
    key->cropBottom = k.crop[3];
    lstAddTail(&layer->keyframes, &key->link);
  }
  ByteWriter out;
  writeArchiveLayerRecord(*layer, {720, 576, 200, 100, 64, 48}, &out);
  freeLayerRecord(layer);
  // The smallest layer already includes one key, so three more are added for the four written.
  ASSERT_EQ(out.bytes.size(), smallestArchiveLayer(4) + 3 * archiveRecordBytes(keyFields(), 4));

  ByteReader in{out.bytes.data(), out.bytes.size()};
  uint32_t count = 0;
  // The last three wholes are still 0 because the new span is not known until these fields are
  // read. The reader stops after the key count, where readArchiveKeys goes on.
  Layer* back = readArchiveLayerFields(&in, 4, {1280, 720, 100, 0, 0, 0}, &count, "test");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(back->startFrame, 50);
  EXPECT_EQ(back->endFrame, 99);
  // The span of 50 is 99 - 50 + 1 from the fields just read, and 128 x 96 is the new source: twice
  // the old size, so the second crop doubles.
  ASSERT_TRUE(readArchiveKeys(&in, 4, count, {1280, 720, 100, 50, 128, 96}, back, "test"));
  EXPECT_TRUE(in.ok);
  EXPECT_EQ(in.left(), 0u);
  const int32_t frames[] = {50, 75, 50, 99};
  const int16_t crops[][4] = {{-1, -1, -1, -1}, {32, 24, 64, 48}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
  int i = 0;
  for (ListNode* n = lstFirst(&back->keyframes); n; n = lstNext(n), ++i) {
    SCOPED_TRACE(i);
    const Keyframe* key = asKey(n);
    EXPECT_EQ(key->frame, frames[i]);
    EXPECT_EQ(key->x, 640);
    EXPECT_EQ(key->cropLeft, crops[i][0]);
    EXPECT_EQ(key->cropTop, crops[i][1]);
    EXPECT_EQ(key->cropRight, crops[i][2]);
    EXPECT_EQ(key->cropBottom, crops[i][3]);
  }
  EXPECT_EQ(i, 4);
  freeLayerRecord(back);
  EXPECT_EQ(hostSession().errorsLogged, 0);

  // Cut short anywhere before the last key, the record gives no layer and says so.
  for (size_t size : {size_t{0}, out.bytes.size() / 2, out.bytes.size() - 112 * 4}) {
    SCOPED_TRACE(size);
    // The last size keeps all the fields and the key count but no key bytes, so a count of 4 that
    // the rest cannot hold must be refused already here.
    ByteReader cut{out.bytes.data(), size};
    EXPECT_EQ(readArchiveLayerFields(&cut, 4, {1280, 720, 100, 0, 0, 0}, &count, "test"), nullptr);
  }
  EXPECT_EQ(hostSession().errorsLogged, 3);
}

TEST_F(ArchiveFormat, KeyTimesNormalised) {
  struct Case {
    const char* name;
    int32_t start, end;
    std::vector<int32_t> kinds, frames;
    std::vector<int32_t> keptKinds, keptFrames;
  };
  // In these lists 1 is a timed key and 2 a path point. In the third case 3 and 7 first become 0
  // and 9, then two of the three keys on frame 5 go.
  const Case cases[] = {
      {"a later twin goes", 0, 9, {1, 1, 1, 1}, {0, 0, 5, 9}, {1, 1, 1}, {0, 5, 9}},
      {"a twin of the last node: the earlier goes", 0, 9, {1, 1, 1}, {0, 9, 9}, {1, 1}, {0, 9}},
      {"ends moved onto the span first", 0, 9, {1, 1, 1, 1, 1}, {3, 5, 5, 5, 7}, {1, 1, 1}, {0, 5, 9}},
      {"a single node takes the start", 2, 8, {1}, {4}, {1}, {2}},
      {"path points are passed over", 0, 4, {1, 2, 1, 1}, {0, 0, 4, 4}, {1, 2, 1}, {0, 0, 4}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Layer* layer = newLayer(testState.composition, kSourceColour, nullptr);
    layer->startFrame = t.start;
    layer->endFrame = t.end;
    for (size_t i = 0; i < t.kinds.size(); ++i) {
      Keyframe* key = newKeyframe(testState.composition, layer);
      key->kind = t.kinds[i];
      key->frame = t.frames[i];
      lstAddTail(&layer->keyframes, &key->link);
    }
    // The layer is in no composition's list, so the test frees it itself once the remaining keys
    // are read.
    normaliseKeyTimes(&testState, layer);
    std::vector<int32_t> kinds, frames;
    for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) {
      kinds.push_back(asKey(n)->kind);
      frames.push_back(asKey(n)->frame);
    }
    EXPECT_EQ(kinds, t.keptKinds);
    EXPECT_EQ(frames, t.keptFrames);
    freeLayer(layer);
  }
}

TEST_F(ArchiveFormat, ArchiveNamesStayInTheirFolder) {
  struct Case {
    const char* name;
    std::string text;  // what the requester left in the zeroed buffer
    bool usable;
  };
  const Case cases[] = {
      {"plain", "beach mix", true},
      {"dots inside a word", "v1.2", true},
      {"nothing", "", false},
      {"slash", "../x", false},
      {"backslash", "a\\b", false},
      {"dot dot", "..", false},
      {"dot dot inside", "a..b", false},
      {"NUL inside", std::string("ok\0/../x", 8), false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    // The whole buffer and its full size are passed, not the text's length. That is how bytes
    // after the first NUL are noticed, as in the last case, whose explicit length of 8 keeps the
    // NUL in the string.
    char buffer[64] = {};
    std::memcpy(buffer, t.text.data(), t.text.size());
    // A refused name must leave the caller's path alone, so it starts with a value that can be
    // recognised.
    std::string path = "untouched";
    EXPECT_EQ(archiveFilePath(&testState, kMoveArchive, buffer, sizeof buffer, &path), t.usable);
    if (t.usable) EXPECT_EQ(path, home + "/programs/montavo3/archives/move/" + t.text + ".mom");
    else EXPECT_EQ(path, "untouched");
  }
  char full[8];
  std::memset(full, 'a', sizeof full);  // no terminator
  std::string path;
  EXPECT_FALSE(archiveFilePath(&testState, kCompositionArchive, full, sizeof full, &path));
  // The same eight bytes are accepted once a NUL ends the name and zeros fill the rest.
  char ok[8] = "mix";
  ASSERT_TRUE(archiveFilePath(&testState, kCompositionArchive, ok, sizeof ok, &path));
  EXPECT_EQ(path, home + "/programs/montavo3/archives/comp/mix.moc");
}

}  // namespace
