// Clip files are numbered frame by frame from their container's seek index and frame
// rate, reading only what follows the last key frame; files without such an index are
// read whole. Either way every frame comes back by its number, in any order.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/clip_frames.h"
#include "support/media_files.h"
#include "support/test_home.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 30;

// Frame k: luminance 16 + 7 k on the left half, 200 on the right.
std::string numberedGraph(const std::string& rate) {
  return "nullsrc=s=64x48:r=" + rate + ",format=yuv420p,geq=lum='if(lt(X,32),16+7*N,200)':cb=128:cr=128";
}

// Bytes this process has read from files and pipes so far.
long long bytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

TEST(ClipIndex, EveryFrameHasItsNumberWhateverTheContainer) {
  const std::string home = freshTestHome();
  struct Case {
    const char* name;
    const char* rate;
    const char* codec;
  };
  // Intra-only and long groups with B-frames (lossless, so values are exact), a rate
  // whose frame times Matroska rounds to milliseconds, a transport stream, which
  // keeps no index of its own, and program streams, whose packets mostly carry a
  // decoding time only.
  const std::vector<Case> cases = {
      {"raw.mkv", "25", "-c:v rawvideo"},
      {"ffv1.mkv", "25", "-c:v ffv1 -g 1"},
      {"long.mkv", "25", "-c:v libx264 -qp 0 -g 8 -bf 2"},
      {"long.mp4", "25", "-c:v libx264 -qp 0 -g 8 -bf 2"},
      {"ntsc.mkv", "30000/1001", "-c:v libx264 -qp 0 -g 8 -bf 2"},
      {"stream.ts", "25", "-c:v libx264 -qp 0 -g 8 -bf 2"},
      {"program.mpg", "25", "-c:v mpeg2video -q:v 1 -g 8 -bf 2"},
      {"programp.mpg", "25", "-c:v mpeg2video -q:v 1 -g 8 -bf 0"},
  };
  const std::vector<int> order = {29, 0, 15, 14, 28, 3, 3, 20, 8, 7, 9, 1, 29};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = home + "/media/" + c.name;
    ASSERT_TRUE(makeMedia(path, numberedGraph(c.rate),
                          "-frames:v " + std::to_string(kFrames) + " -pix_fmt yuv420p " + c.codec));
    EXPECT_EQ(mediaClipLength(path), kFrames);
    for (int k : order) {
      SCOPED_TRACE(k);
      const uint32_t* words = mediaClipFrame(path, k, kWidth, kHeight);
      ASSERT_NE(words, nullptr);
      EXPECT_NEAR(static_cast<int>(words[7 * kWidth + 5] >> 24), 16 + 7 * k, 1);
      EXPECT_NEAR(static_cast<int>(words[7 * kWidth + 50] >> 24), 200, 1);
    }
    EXPECT_EQ(mediaClipFrame(path, kFrames, kWidth, kHeight), nullptr);
  }
}

// Open groups (an MPEG-2 transport stream of -g 4 -bf 2): the B-frames that follow a
// key frame in decoding order but come before it on screen refer to the group
// before, and a transport stream seeks by decoding time, so a seek to a key frame
// can land on the next one. Each start is read first from a copy of its own, so
// that the reader seeks there, then the frames after it follow.
TEST(ClipIndex, FramesAfterASeekIntoOpenGroupsAreTheClip) {
  const std::string home = freshTestHome();
  constexpr int kOpenFrames = 8;
  const std::string clip = home + "/media/open.ts";
  ASSERT_TRUE(makeMedia(clip, numberedGraph("25"),
                        "-frames:v " + std::to_string(kOpenFrames) +
                            " -pix_fmt yuv420p -c:v mpeg2video -q:v 1 -g 4 -bf 2"));
  for (int start = 0; start < kOpenFrames; ++start) {
    SCOPED_TRACE("from " + std::to_string(start));
    const std::string path = home + "/media/from" + std::to_string(start) + ".ts";
    std::filesystem::copy_file(clip, path);
    EXPECT_EQ(mediaClipLength(path), kOpenFrames);
    for (int k = start; k < kOpenFrames; ++k) {
      SCOPED_TRACE(k);
      const uint32_t* words = mediaClipFrame(path, k, kWidth, kHeight);
      ASSERT_NE(words, nullptr);
      EXPECT_NEAR(static_cast<int>(words[7 * kWidth + 5] >> 24), 16 + 7 * k, 1);
      EXPECT_NEAR(static_cast<int>(words[7 * kWidth + 50] >> 24), 200, 1);
    }
  }
}

TEST(ClipIndex, OpeningALongClipReadsLittleOfIt) {
  const std::string home = freshTestHome();
  // 100 raw frames of 640 x 480: 46 MB, every frame a key frame.
  const std::string path = home + "/media/long-raw.mkv";
  ASSERT_TRUE(makeMedia(path, "testsrc2=s=640x480:r=25",
                        "-frames:v 100 -pix_fmt yuv420p -c:v rawvideo"));
  const auto size = static_cast<long long>(std::filesystem::file_size(path));
  const long long before = bytesRead();
  ASSERT_GE(before, 0);
  EXPECT_EQ(mediaClipLength(path), 100);
  const long long opened = bytesRead() - before;
  EXPECT_LT(opened, size / 8) << opened << " of " << size << " bytes read to open the clip";
  // The last frame is there, and reading it takes that frame, not the file.
  ASSERT_NE(mediaClipFrame(path, 99, 64, 48), nullptr);
  EXPECT_LT(bytesRead() - before, size / 4);
}

}  // namespace
