// Writing type-1 frames: raw words and FFV1 bit for bit, H.264 and PNG to the
// colours given, interlaced frames as fields, and every way an output can fail;
// each file read back by FFmpeg's own tools.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/session.h"
#include "encode/output_file.h"
#include "encode/video_writer.h"
#include "host/op.h"
#include "support/media_probe.h"
#include "support/test_home.h"

namespace fs = std::filesystem;

namespace {

using WordAt = std::function<uint32_t(int x, int y, int frame)>;

// Studio-range BT.601 red (Y 81, U 90, V 240), opaque.
constexpr uint32_t kRed = 0x515AF0FFu;

// Y lands in the top byte and alpha in the lowest: word(81, 90, 240, 255) is 0x515AF0FF, the value
// of kRed. Each byte is widened to uint32_t before its shift, because a plain uint8_t promotes to
// signed int, where 200 << 24 does not fit.
uint32_t word(uint8_t y, uint8_t u, uint8_t v, uint8_t a) {
  return static_cast<uint32_t>(y) << 24 | static_cast<uint32_t>(u) << 16 | static_cast<uint32_t>(v) << 8 | a;
}

// Fills a new image by asking `at` for each pixel. The caller owns the result and must pass it to
// opFreeImage, or the fixture's TearDown fails the test. Rows are packed, so pixel (x, y) is word
// y * width + x.
Image* picture(int width, int height, int frame, const WordAt& at) {
  Image* image = opAllocImage(width, height, kImageYUVA, 0);
  auto* words = static_cast<uint32_t*>(image->data);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) words[y * width + x] = at(x, y, frame);
  return image;
}

// Writes `frames` frames and closes; the writer's errors fail the test.
void writeFrames(const VideoWriterSettings& settings, int width, int height, int frames, const WordAt& at) {
  std::string error;
  VideoWriter* writer = openVideoWriter(settings, &error);
  // ASSERT_NE returns from this helper only; the calling test carries on and then fails at its own
  // checks of the file.
  ASSERT_NE(writer, nullptr) << error;
  for (int f = 0; f < frames; ++f) {
    Image* image = picture(width, height, f, at);
    EXPECT_TRUE(writeVideoFrame(writer, image, &error)) << error;
    // The writer does not take over the picture, so it is freed here whether or not the write
    // succeeded.
    opFreeImage(image);
  }
  // The count is asked for before the close, which is the last use of the writer.
  EXPECT_EQ(videoFramesWritten(writer), frames);
  EXPECT_TRUE(closeVideoWriter(writer, &error)) << error;
}

// A different word at nearly every pixel, alpha included.
uint32_t noise(int x, int y, int frame) {
  // The word depends on nothing but the position and the frame, so a test can recompute any
  // expected pixel instead of keeping the pictures. Using frame + 1 keeps the third term from
  // vanishing in frame 0, where pixel (0, 0) would otherwise be 0. The unsigned products wrap,
  // which is well defined.
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
               static_cast<uint32_t>(frame + 1) * 83492791u;
  // Folds high bits into the low ones before the multiplication spreads them upwards again. Both
  // steps are reversible in 32 bits, so different values of h stay different.
  h ^= h >> 13;
  return h * 0x9E3779B1u;
}

// Gives each test its own fresh folder and ends by expecting no live images, so a test that
// forgets to free a picture fails even if its own checks passed. An ASSERT that leaves a test
// early can skip its frees and bring up this second failure as well.
class VideoWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = freshTestHome(); }
  void TearDown() override { EXPECT_EQ(hostSession().liveImages, 0); }
  std::string dir;
};

TEST_F(VideoWriterTest, RawFileHoldsTheWordsLittleEndianFrameAfterFrame) {
  const std::string path = dir + "/out.yuva";
  writeFrames({path}, 5, 4, 3, noise);  // an odd width: no padding between rows
  const std::string bytes = readFile(path);
  // The exact size, 240 bytes, leaves no room for a header or for padding between rows or frames.
  ASSERT_EQ(bytes.size(), 3u * 5 * 4 * 4);
  for (int f = 0; f < 3; ++f)
    for (int i = 0; i < 20; ++i) {
      // Frame 1, pixel 7 starts at byte (20 + 7) * 4 = 108 and is the pixel at x 2, y 1.
      const auto* b = reinterpret_cast<const uint8_t*>(bytes.data()) + (f * 20 + i) * 4;
      // Assembled byte by byte, so the check of the file's byte order does not depend on the byte
      // order of the machine running the test.
      const uint32_t w = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
      ASSERT_EQ(w, noise(i % 5, i / 5, f)) << "frame " << f << " pixel " << i;
    }
}

TEST_F(VideoWriterTest, MatroskaFfv1KeepsEveryByteOfEveryWord) {
  const std::string path = dir + "/out.mkv";
  writeFrames({path, 25}, 64, 36, 3, noise);
  const auto facts = probeVideo(path);
  EXPECT_EQ(facts.at("codec_name"), "ffv1");
  EXPECT_EQ(facts.at("pix_fmt"), "yuva444p");
  EXPECT_EQ(facts.at("nb_read_frames"), "3");
  const std::string planes = decodeFrames(path, "yuva444p");
  ASSERT_EQ(planes.size(), 3u * 4 * 64 * 36);
  const auto* p = reinterpret_cast<const uint8_t*>(planes.data());
  const int n = 64 * 36;
  // Decoded frames are planar: n = 2304 bytes each of Y, U, V and alpha, so p moves on by 9216 per
  // frame. Pixel i is put together from offsets i, 2304 + i, 4608 + i and 6912 + i.
  for (int f = 0; f < 3; ++f, p += 4 * n)
    for (int i = 0; i < n; ++i) {
      const uint32_t w = noise(i % 64, i / 64, f);
      ASSERT_EQ(word(p[i], p[n + i], p[2 * n + i], p[3 * n + i]), w) << "frame " << f << " pixel " << i;
    }
}

// Fields are written from where they lie: the file is the one of the frame woven from
// them, for raw words, for the encoder's planes and for an encoded file; fields of two
// sizes make no frame.
TEST_F(VideoWriterTest, TwoFieldsWriteTheFrameTheyMake) {
  struct Case {
    std::string name;
    VideoFileKind planesOf;
  };
  // The second case keeps the raw file type but asks for the planes of kMp4, so those planes can
  // be compared byte for byte without decoding anything.
  for (const Case& c : {Case{"words.yuva", VideoFileKind::kRawYuva}, Case{"planes.yuva", VideoFileKind::kMp4},
                        Case{"file.mkv", VideoFileKind::kRawYuva}}) {
    SCOPED_TRACE(c.name);
    std::string error;
    // Both writers get the same settings apart from the path, so a difference between the files
    // can only come from how the frames are handed over.
    VideoWriter* woven = openVideoWriter({dir + "/woven-" + c.name, 25, true, 0, {}, c.planesOf}, &error);
    VideoWriter* fields = openVideoWriter({dir + "/fields-" + c.name, 25, true, 0, {}, c.planesOf}, &error);
    ASSERT_TRUE(woven && fields) << error;
    for (int f = 0; f < 3; ++f) {
      // The fields take their noise from different frame numbers, 2 and 3 for f = 1, so swapped or
      // repeated fields would show in the comparison.
      Image* first = picture(34, 10, 2 * f, noise);
      Image* second = picture(34, 10, 2 * f + 1, noise);
      Image* frame = opMakeFrame(first, second, 0, 0);
      EXPECT_TRUE(writeVideoFrame(woven, frame, &error)) << error;
      EXPECT_TRUE(writeVideoFields(fields, first, second, &error)) << error;
      opFreeImage(first);
      opFreeImage(second);
      opFreeImage(frame);
    }
    EXPECT_TRUE(closeVideoWriter(woven, &error)) << error;
    EXPECT_TRUE(closeVideoWriter(fields, &error)) << error;
    // The Matroska files are compared by their decoded pixels, so differences in the container's
    // own bytes do not count; the raw files are compared as they are.
    const std::string expected = c.name == "file.mkv" ? decodeFrames(dir + "/woven-" + c.name, "yuva444p")
                                                      : readFile(dir + "/woven-" + c.name);
    // Without this, two files that both read back empty would pass as equal.
    ASSERT_FALSE(expected.empty());
    // A plain == inside EXPECT_TRUE keeps a failure from printing both files' whole contents.
    EXPECT_TRUE((c.name == "file.mkv" ? decodeFrames(dir + "/fields-" + c.name, "yuva444p")
                                      : readFile(dir + "/fields-" + c.name)) == expected);
  }
  std::string error;
  VideoWriter* writer = openVideoWriter({dir + "/odd.yuva"}, &error);
  ASSERT_NE(writer, nullptr) << error;
  Image* first = picture(34, 10, 0, noise);
  Image* second = picture(34, 9, 1, noise);
  EXPECT_FALSE(writeVideoFields(writer, first, second, &error));
  EXPECT_NE(error.find("make no frame"), std::string::npos) << error;
  opFreeImage(first);
  opFreeImage(second);
  discardVideoWriter(writer);
}

TEST_F(VideoWriterTest, EveryKindReadsBackWithItsSizeFramesAndColour) {
  struct Case {
    std::string name;      // below the test folder
    std::string probed;    // what ffprobe reads: a file of the sequence, or the file
    std::string codec, pixels;
  };
  const Case cases[] = {
      {"red.mp4", "red.mp4", "h264", "yuv420p"},
      {"red.mkv", "red.mkv", "ffv1", "yuva444p"},
      {"red_%04d.png", "red_0007.png", "png", "rgb24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 7 is firstNumber and matters to the PNG sequence alone: four frames become red_0007.png
    // to red_0010.png.
    writeFrames({dir + "/" + c.name, 25, false, 7}, 64, 36, 4, [](int, int, int) { return kRed; });
    const auto facts = probeVideo(dir + "/" + c.probed);
    ASSERT_FALSE(facts.empty());
    EXPECT_EQ(facts.at("codec_name"), c.codec);
    EXPECT_EQ(facts.at("pix_fmt"), c.pixels);
    EXPECT_EQ(facts.at("width"), "64");
    EXPECT_EQ(facts.at("height"), "36");
    // Each PNG holds a single RGB picture, so the frame count and the YUV range and matrix are
    // checked for the two video files only.
    if (c.codec != "png") {
      EXPECT_EQ(facts.at("nb_read_frames"), "4");
      EXPECT_EQ(facts.at("color_range"), "tv");
      EXPECT_EQ(facts.at("color_space"), "smpte170m");
    }
    const std::string rgb = decodeFrames(dir + "/" + c.probed, "rgb24");
    // At least one frame of 6912 bytes; the videos decode to four frames, a PNG to one.
    ASSERT_GE(rgb.size(), 64u * 36 * 3);
    // Samples column 30, row 18, near the middle of the picture, at byte (1152 + 30) * 3 = 3546.
    // The limits of 250 and 5 leave room for rounding in the YUV to RGB conversion and for H.264's
    // losses.
    const auto* px = reinterpret_cast<const uint8_t*>(rgb.data()) + (18 * 64 + 30) * 3;
    EXPECT_GE(px[0], 250);
    EXPECT_LE(px[1], 5);
    EXPECT_LE(px[2], 5);
  }
  // The sequence is numbered from firstNumber.
  for (const char* file : {"red_0007.png", "red_0008.png", "red_0009.png", "red_0010.png"})
    EXPECT_TRUE(fs::exists(dir + "/" + file)) << file;
  // Four frames must not produce a fifth file.
  EXPECT_FALSE(fs::exists(dir + "/red_0011.png"));
}

// Even lines are the first field, odd lines the second; their chroma differs.
uint32_t twoFieldColours(int, int y, int) { return y % 2 == 0 ? word(120, 60, 128, 255) : word(120, 200, 128, 255); }

TEST_F(VideoWriterTest, InterlacedFramesAreCodedAsFieldsWithoutChromaBleeding) {
  for (const char* name : {"fields.mp4", "fields.mkv"}) {
    SCOPED_TRACE(name);
    const std::string path = dir + "/" + name;
    writeFrames({path, 25, true}, 64, 36, 2, twoFieldColours);
    EXPECT_EQ(probeVideo(path).at("field_order"), "tt");
  }
  // 4:2:0 chroma lines alternate between the fields too: the top field's U stays
  // near 60, the bottom's near 200, where frame-wise subsampling would mix them.
  const std::string planes = decodeFrames(dir + "/fields.mp4", "yuv420p");
  ASSERT_GE(planes.size(), 64u * 36 * 3 / 2);
  // Skips the 64 x 36 luma bytes of the first frame. The U plane behind them is 32 wide and 18
  // high.
  const auto* u = reinterpret_cast<const uint8_t*>(planes.data()) + 64 * 36;
  // Leaves out the two chroma rows at the top and at the bottom edge. Row 5, for example, reads
  // u[176] and belongs to the bottom field, so it must be above 180.
  for (int row = 2; row < 16; ++row) {
    const int value = u[row * 32 + 16];
    if (row % 2 == 0) EXPECT_LT(value, 80) << "chroma row " << row;
    else EXPECT_GT(value, 180) << "chroma row " << row;
  }
}

// A player shows the file at the project's frame rate and with its pixel aspect:
// 1067 is 1067:1000 in lowest terms, square pixels 1:1. Interlaced frames are coded
// top field first at any rate.
TEST_F(VideoWriterTest, FilesCarryTheFrameRatePixelAspectAndFieldOrderOfTheFrames) {
  struct Case {
    const char* name;
    int fps;
    uint16_t pixelAspect;
    bool interlaced;
    const char* rate;    // frames per second as ffprobe writes them
    const char* aspect;  // the sample aspect ratio
  };
  const Case cases[] = {
      {"p25.mp4", 25, 1000, false, "25/1", "1:1"},
      {"p30.mp4", 30, 1067, false, "30/1", "1067:1000"},
      {"i50.mp4", 50, 1067, true, "50/1", "1067:1000"},
      {"i25.mp4", 25, 1000, true, "25/1", "1:1"},
      {"i30.mp4", 30, 1000, true, "30/1", "1:1"},
      {"p50.mp4", 50, 1000, false, "50/1", "1:1"},
      {"p25.mkv", 25, 1000, false, "25/1", "1:1"},
      {"i30.mkv", 30, 1067, true, "30/1", "1067:1000"},
      {"p50.mkv", 50, 1067, false, "50/1", "1067:1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must be set before writeFrames allocates its pictures, since the expected aspect reaches the
    // file through them and not through the writer's settings.
    hostSession().format.pixelAspect = c.pixelAspect;  // the aspect new pictures get
    const std::string path = dir + "/" + c.name;
    writeFrames({path, c.fps, c.interlaced}, 64, 36, 3, noise);
    const auto facts = probeVideo(path);
    ASSERT_FALSE(facts.empty());
    EXPECT_EQ(facts.at("r_frame_rate"), c.rate);
    EXPECT_EQ(facts.at("avg_frame_rate"), c.rate);
    EXPECT_EQ(facts.at("nb_read_frames"), "3");
    EXPECT_EQ(facts.at("sample_aspect_ratio"), c.aspect);
    // Progressive Matroska files leave their field order undeclared, which players
    // take as progressive.
    const std::string order = facts.at("field_order");
    if (c.interlaced) {
      EXPECT_EQ(order, "tt");
    } else {
      EXPECT_TRUE(order == "progressive" || order == "unknown") << order;
    }
  }
}

TEST_F(VideoWriterTest, UnwritableOrUnknownOutputsFailAtOpenAndLeaveNothing) {
  struct Case {
    std::string path;
    std::string expected;
  };
  const Case cases[] = {
      {dir + "/missing/out.mp4", "cannot write"},
      {dir + "/missing/out.mkv", "cannot write"},
      {dir + "/missing/out.yuva", "cannot write"},
      {dir + "/missing/f_%d.png", "no folder"},
      {dir + "/out.avi", "unknown output type"},
      {dir + "/still.png", "needs %d"},
      {dir + "/f_%s.png", "needs one %d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_EQ(openVideoWriter({c.path}, &error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // Counts the entries left in the test folder. Zero also means that the writer did not create the
  // "missing" folder on its own.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
}

TEST_F(VideoWriterTest, H264RefusesSizesWhoseChromaCannotBeHalved) {
  struct Case {
    int width, height;
    bool interlaced;
    const char* expected;
  };
  // 17 is odd, so its chroma width cannot be halved. 34 is even, but interlaced it splits into two
  // fields of 17 lines, and each field's chroma has to be halved on its own.
  const Case cases[] = {{17, 16, false, "a height by 2, not 17x16"}, {64, 34, true, "a height by 4, not 64x34"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string path = dir + "/odd.mp4";
    std::string error;
    VideoWriter* writer = openVideoWriter({path, 25, c.interlaced}, &error);
    // Opening succeeds because the settings carry no picture size; the first frame brings it, so
    // the refusal comes from the write.
    ASSERT_NE(writer, nullptr) << error;
    Image* image = picture(c.width, c.height, 0, noise);
    EXPECT_FALSE(writeVideoFrame(writer, image, &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    opFreeImage(image);
    // The result is not checked here; what counts is that no file remains afterwards.
    closeVideoWriter(writer, &error);
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST_F(VideoWriterTest, AWriterWithoutFramesRemovesItsFile) {
  for (const char* name : {"none.mp4", "none.mkv", "none.yuva"}) {
    SCOPED_TRACE(name);
    std::string error;
    VideoWriter* writer = openVideoWriter({dir + "/" + name}, &error);
    ASSERT_NE(writer, nullptr) << error;
    // Written under the temporary name until it is complete.
    EXPECT_TRUE(fs::exists(temporaryOutputName(dir + "/" + name)));
    EXPECT_FALSE(fs::exists(dir + "/" + name));
    // Closing without frames counts as success, not as an error, and removes the temporary file
    // too.
    EXPECT_TRUE(closeVideoWriter(writer, &error)) << error;
    EXPECT_FALSE(fs::exists(dir + "/" + name));
    EXPECT_FALSE(fs::exists(temporaryOutputName(dir + "/" + name)));
  }
}

TEST_F(VideoWriterTest, AFrameOfAnotherSizeFailsAndTheFramesBeforeItStayPlayable) {
  const std::string path = dir + "/sizes.mkv";
  std::string error;
  VideoWriter* writer = openVideoWriter({path}, &error);
  ASSERT_NE(writer, nullptr) << error;
  Image* small = picture(32, 18, 0, noise);
  Image* large = picture(64, 36, 0, noise);
  // The first frame fixes the size at 32x18. The same picture is then written again, which works
  // because the writer leaves it to the caller.
  EXPECT_TRUE(writeVideoFrame(writer, small, &error)) << error;
  EXPECT_TRUE(writeVideoFrame(writer, small, &error)) << error;
  EXPECT_FALSE(writeVideoFrame(writer, large, &error));
  EXPECT_NE(error.find("64x36 after frames of 32x18"), std::string::npos) << error;
  // The size is right again, yet the write is refused, so a caller cannot go on past a dropped
  // frame unnoticed.
  EXPECT_FALSE(writeVideoFrame(writer, small, &error)) << "a failed writer stays failed";
  opFreeImage(small);
  opFreeImage(large);
  // The close still succeeds after the failed writes and completes the file with the two frames
  // written before them.
  EXPECT_TRUE(closeVideoWriter(writer, &error)) << error;
  const auto facts = probeVideo(path);
  EXPECT_EQ(facts.at("nb_read_frames"), "2");
  EXPECT_EQ(facts.at("width"), "32");
}

}  // namespace
