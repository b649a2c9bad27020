// mo3 render of projects whose scenes are real video files: H.264 (MP4), FFV1
// (Matroska) and MPEG-2 (transport and program stream) clips made by ffmpeg, progressive and
// interlaced, with B-frames where the codec has them, under a white box. Every frame is
// compared with what ffmpeg itself decodes of the same file: the luma of every pixel
// outside the box exactly, the colour wherever the picture is flat.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/media_files.h"
#include "support/media_probe.h"
#include "support/mo3_command.h"
#include "support/test_home.h"

namespace {

constexpr int kWidth = 96, kHeight = 64, kClipFrames = 8, kEffectFrames = 6;
constexpr uint32_t kFill = 0xEB8080FFu;  // the box's colour word (white)
// The box: 16 x 12 centred at (70, 45), so columns 62 to 77 and rows 39 to 50.
constexpr int kBoxLeft = 62, kBoxTop = 39, kBoxRight = 77, kBoxBottom = 50;

// A yellow block moving right over navy. Progressive clips move it 4 pixels a frame;
// interlaced ones are woven from twice as many moments, so that each field shows the
// block 2 pixels further on than the field before.
const std::string kMoving = "color=c=navy:s=96x64:r=25[bg];color=c=yellow:s=24x32:r=25[box];"
                            "[bg][box]overlay=x='4+4*n':y=16:eval=frame";
const std::string kWoven = "color=c=navy:s=96x64:r=50[bg];color=c=yellow:s=24x32:r=50[box];"
                           "[bg][box]overlay=x='4+2*n':y=16:eval=frame,tinterlace=mode=interleave_top,"
                           "setfield=tff";

// The decoded planes of one 4:2:0 frame.
struct Planes {
  const uint8_t* y;
  const uint8_t* u;
  const uint8_t* v;
};

class RenderClips : public ::testing::Test {
 protected:
  void SetUp() override { dir = freshTestHome(); }

  // A project of the clip as its background clip and the white box; returns its path.
  std::string project(const std::string& clip, bool interlaced) {
    const std::string path = dir + "/project.json";
    std::ofstream(path) << R"({"home": "home", "format": {"width": 96, "height": 64, "fps": 25, "interlaced": )"
                        << (interlaced ? "true" : "false") << R"(}, "preview": {"width": 48, "height": 32},
        "scenes": [{"id": 4097, "name": "Clip", "source": ")" << clip << R"("}],
        "activeScene": 4097, "effect": {"frames": )" << kEffectFrames << "}}";
    std::ofstream(dir + "/composition.json") << R"({"backgroundType": 1, "backgroundClipId": 4097, "layers": [
        {"sourceType": 4, "fillColour": "0xEB8080FF",
         "keyframes": [{"frame": 0, "x": 70, "y": 45, "width": 16, "height": 12}]}]})";
    const CommandRun r = mo3("import " + path + " " + dir + "/composition.json");
    EXPECT_EQ(r.code, 0) << r.err;
    return path;
  }

  std::string dir;
};

TEST_F(RenderClips, EveryFrameIsTheClipAsFfmpegDecodesItUnderTheBox) {
  struct Case {
    const char* file;
    const std::string* graph;
    const char* options;
    bool interlaced;
  };
  const Case cases[] = {
      {"h264.mp4", &kMoving, "-c:v libx264 -g 4 -bf 2 -pix_fmt yuv420p", false},
      {"ffv1.mkv", &kMoving, "-c:v ffv1 -pix_fmt yuv420p", false},
      {"mpeg2.ts", &kMoving, "-c:v mpeg2video -q:v 2 -g 4 -bf 2", false},
      // Program streams stamp few packets with a presentation time, with B-frames or not.
      {"mpeg2.mpg", &kMoving, "-c:v mpeg2video -q:v 2 -g 4 -bf 2", false},
      {"mpeg2p.mpg", &kMoving, "-c:v mpeg2video -q:v 2 -g 4 -bf 0", false},
      {"h264i.mp4", &kWoven, "-c:v libx264 -g 4 -flags +ildct+ilme -x264opts tff=1 -pix_fmt yuv420p", true},
      {"ffv1i.mkv", &kWoven, "-c:v ffv1 -field_order tt -pix_fmt yuv420p", true},
      {"mpeg2i.ts", &kWoven, "-c:v mpeg2video -q:v 2 -flags +ilme+ildct -top 1", true},
      {"mpeg2i.mpg", &kWoven, "-c:v mpeg2video -q:v 2 -flags +ilme+ildct -top 1", true},
      {"mpeg2ib.mpg", &kWoven, "-c:v mpeg2video -q:v 2 -g 4 -bf 2 -flags +ilme+ildct -top 1", true},
  };
  constexpr int n = kWidth * kHeight, c = n / 4;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    const std::string clip = dir + "/" + k.file;
    ASSERT_TRUE(makeMedia(clip, *k.graph, std::string("-frames:v ") + std::to_string(kClipFrames) + " " + k.options));
    if (k.interlaced) {
      EXPECT_EQ(probeVideo(clip).at("field_order"), "tt");
    }
    const std::string decoded = decodeFrames(clip, "yuv420p");
    ASSERT_EQ(decoded.size(), static_cast<size_t>(kClipFrames) * (n + 2 * c));

    const std::string out = dir + "/out.yuva";
    const CommandRun r = mo3("render " + project(k.file, k.interlaced) + " -o " + out);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bytes = readFile(out);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kEffectFrames) * n * 4);
    std::vector<uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());  // the file is little-endian, like the machine

    for (int f = 0; f < kEffectFrames; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      const auto* base = reinterpret_cast<const uint8_t*>(decoded.data()) + static_cast<size_t>(f) * (n + 2 * c);
      const Planes p{base, base + n, base + n + c};
      const uint32_t* frame = words.data() + static_cast<size_t>(f) * n;
      int lumaWrong = 0, flatChecked = 0, colourWrong = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const uint32_t word = frame[y * kWidth + x];
          if (x >= kBoxLeft && x <= kBoxRight && y >= kBoxTop && y <= kBoxBottom) {
            EXPECT_EQ(word, kFill) << "box at " << x << ", " << y;
            continue;
          }
          // Studio BT.601 samples pass to the words unchanged.
          if (static_cast<int>(word >> 24) != p.y[y * kWidth + x] && ++lumaWrong <= 3)
            ADD_FAILURE() << "luma at " << x << ", " << y << ": " << (word >> 24) << ", decoded "
                          << static_cast<int>(p.y[y * kWidth + x]);
          // Where the chroma samples around the pixel (two each way, which covers the
          // lines of both fields) are all one value, any upsampling gives that value.
          const int cx = x / 2, cy = y / 2;
          bool flat = cx >= 2 && cy >= 2 && cx < kWidth / 2 - 2 && cy < kHeight / 2 - 2;
          for (int dy = -2; flat && dy <= 2; ++dy)
            for (int dx = -2; flat && dx <= 2; ++dx)
              flat = p.u[(cy + dy) * kWidth / 2 + cx + dx] == p.u[cy * kWidth / 2 + cx] &&
                     p.v[(cy + dy) * kWidth / 2 + cx + dx] == p.v[cy * kWidth / 2 + cx];
          if (!flat) continue;
          ++flatChecked;
          const int du = static_cast<int>((word >> 16) & 0xFF) - p.u[cy * kWidth / 2 + cx];
          const int dv = static_cast<int>((word >> 8) & 0xFF) - p.v[cy * kWidth / 2 + cx];
          if ((std::abs(du) > 1 || std::abs(dv) > 1) && ++colourWrong <= 3)
            ADD_FAILURE() << "colour at " << x << ", " << y << " off by " << du << ", " << dv;
          EXPECT_EQ(word & 0xFF, 0xFFu);
        }
      EXPECT_EQ(lumaWrong, 0);
      EXPECT_EQ(colourWrong, 0);
      EXPECT_GT(flatChecked, n / 3) << "too little of the picture is flat to check its colour";
    }
  }
}

}  // namespace
