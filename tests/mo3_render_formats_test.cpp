// mo3 render in the usual frame formats: every output holds frames of the project's
// size with its pixel aspect, and a layer covers as many frame pixels as its key
// says, where its key says, whether the pixels are square or not.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/media_probe.h"
#include "support/mo3_command.h"
#include "support/test_home.h"

namespace {

constexpr uint32_t kBackgroundLuma = 0x51, kFillLuma = 0xEB;  // red background, white layer

struct Format {
  int width, height, pixelAspect;
  bool interlaced;
};

std::string formatText(const Format& f) {
  return std::to_string(f.width) + "x" + std::to_string(f.height) + " at " + std::to_string(f.pixelAspect) +
         (f.interlaced ? " interlaced" : "");
}

class RenderFormats : public ::testing::Test {
 protected:
  void SetUp() override { dir = freshTestHome(); }

  // A project of the format with a colour background and one colour-area layer with
  // these keys; returns its path.
  std::string project(const std::string& name, const Format& f, const std::string& keys, int frames = 4) {
    const std::string path = dir + "/" + name + ".json";
    std::ofstream(path) << R"({"home": "home-)" << name << R"(", "format": {"width": )" << f.width
                        << R"(, "height": )" << f.height << R"(, "pixelAspect": )" << f.pixelAspect
                        << R"(, "interlaced": )" << (f.interlaced ? "true" : "false")
                        << R"(}, "effect": {"frames": )" << frames << "}}";
    std::ofstream(dir + "/" + name + "-comp.json")
        << R"({"backgroundType": 4, "backgroundColour": "0x515AF0FF", "layers": [
              {"sourceType": 4, "fillColour": "0xEB8080FF", "keyframes": [)" << keys << "]}]}";
    const CommandRun r = mo3("import " + path + " " + dir + "/" + name + "-comp.json");
    EXPECT_EQ(r.code, 0) << r.err;
    return path;
  }

  std::string dir;
};

// One frame of a .yuva file: the luma byte of each word.
struct LumaFrame {
  int width, height;
  std::vector<uint8_t> luma;
  bool lit(int x, int y) const { return luma[static_cast<size_t>(y) * width + x] > (kBackgroundLuma + kFillLuma) / 2; }
};

LumaFrame lumaFrame(const std::string& bytes, int width, int height, int frame) {
  LumaFrame f{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  const size_t first = static_cast<size_t>(frame) * width * height * 4;
  for (size_t i = 0; i < f.luma.size(); ++i) f.luma[i] = static_cast<uint8_t>(bytes[first + 4 * i + 3]);
  return f;
}

// The lit run through (x, y) along a row or a column: first and last lit pixel.
std::pair<int, int> litRun(const LumaFrame& f, int x, int y, bool across) {
  int from = across ? x : y, to = from;
  const auto lit = [&](int i) { return across ? f.lit(i, y) : f.lit(x, i); };
  const int end = across ? f.width : f.height;
  while (from > 0 && lit(from - 1)) --from;
  while (to + 1 < end && lit(to + 1)) ++to;
  return {from, to};
}

// The pHYs chunk of a PNG file: pixels per unit across and down, 0 0 without one.
std::pair<uint32_t, uint32_t> pngPixelsPerUnit(const std::string& png) {
  const size_t at = png.find("pHYs");
  if (at == std::string::npos || at + 12 > png.size()) return {0, 0};
  const auto be32 = [&](size_t i) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<uint8_t>(png[i + k]);
    return v;
  };
  return {be32(at + 4), be32(at + 8)};
}

std::string sampleAspect(const std::string& file) {
  std::string text = commandOutput("ffprobe -v error -select_streams v:0 -show_entries stream=sample_aspect_ratio "
                                   "-of default=noprint_wrappers=1:nokey=1 '" + file + "' 2>/dev/null");
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

TEST_F(RenderFormats, EveryOutputHasTheFormatsSizeAndAspectAndKeysInFramePixels) {
  const Format formats[] = {
      {720, 576, 1000, true},  {720, 576, 1067, true},   {720, 576, 1422, true},   {720, 480, 900, true},
      {720, 480, 1212, true},  {1440, 1080, 1333, true}, {1280, 1080, 1500, false}, {720, 576, 1422, false},
  };
  for (const Format& f : formats) {
    SCOPED_TRACE(formatText(f));
    // A still 200 x 200 key off the middle, its centre on an even frame pixel.
    const int cx = f.width / 2 - 60, cy = f.height / 2 + 40;
    const std::string p = project("f" + std::to_string(&f - formats), f,
                                  R"({"frame": 0, "x": )" + std::to_string(cx) + R"(, "y": )" + std::to_string(cy) +
                                      R"(, "width": 200, "height": 200})");
    const std::string raw = dir + "/out.yuva";
    ASSERT_EQ(mo3("render " + p + " --to 1 -o " + raw).code, 0);
    const std::string bytes = readFile(raw);
    ASSERT_EQ(bytes.size(), 2u * f.width * f.height * 4);
    const LumaFrame frame = lumaFrame(bytes, f.width, f.height, 1);
    // Square pixels draw the key exactly. Otherwise the operator sizes and places it
    // in whole square pixels (up to 1.5 frame pixels each) and the host resamples
    // it back, so each edge may move by up to two pixels.
    const int slack = f.pixelAspect == 1000 ? 0 : 2;
    for (const bool across : {true, false}) {
      const auto [from, to] = litRun(frame, cx, cy, across);
      const int centre = across ? cx : cy;
      EXPECT_NEAR(to - from + 1, 200, slack) << (across ? "width" : "height");
      EXPECT_NEAR(from, centre - 100, slack) << (across ? "left" : "top");
      EXPECT_NEAR(to, centre + 99, slack) << (across ? "right" : "bottom");
    }
    // Outside the box the background is left as it is, to the last row.
    EXPECT_FALSE(frame.lit(0, f.height - 1));
    EXPECT_FALSE(frame.lit(f.width - 1, 0));

    for (const char* name : {"out.mkv", "out.mp4"}) {
      ASSERT_EQ(mo3("render " + p + " --to 1 -o " + dir + "/" + name).code, 0) << name;
      const auto facts = probeVideo(dir + "/" + name);
      EXPECT_EQ(facts.at("width"), std::to_string(f.width)) << name;
      EXPECT_EQ(facts.at("height"), std::to_string(f.height)) << name;
    }
    // Matroska carries the aspect as the display size, which ffprobe gives back as the
    // sample aspect, reduced.
    int num = f.pixelAspect, den = 1000;
    for (int a = num, b = den; b;) {
      const int t = a % b;
      a = b;
      b = t;
      if (!b) num /= a, den /= a;
    }
    EXPECT_EQ(sampleAspect(dir + "/out.mkv"), std::to_string(num) + ":" + std::to_string(den));
    // A PNG gives its pixels' shape as pixels per unit: a wide pixel is fewer per unit
    // across than down.
    ASSERT_EQ(mo3("render " + p + " --from 1 --to 1 -o " + dir + "/frame_%d.png").code, 0);
    EXPECT_EQ(probeVideo(dir + "/frame_1.png").at("height"), std::to_string(f.height));
    const auto [across, down] = pngPixelsPerUnit(readFile(dir + "/frame_1.png"));
    ASSERT_GT(across, 0u);
    EXPECT_EQ(static_cast<uint64_t>(down) * 1000, static_cast<uint64_t>(across) * f.pixelAspect);
  }
}

TEST_F(RenderFormats, NonSquareInterlacedFieldsKeepTheirMomentsAndOrder) {
  // A full-height bar moving 40 frame pixels a frame: an interlaced frame's first
  // field (its even lines) shows the frame's moment, its second field half a frame on.
  const std::string keys = R"({"frame": 0, "x": 100, "y": 288, "width": 40, "height": 576},
                              {"frame": 10, "x": 500, "y": 288, "width": 40, "height": 576})";
  const Format interlaced{720, 576, 1422, true}, progressive{720, 576, 1422, false};
  const std::string i = project("i", interlaced, keys, 11), p = project("p", progressive, keys, 11);
  ASSERT_EQ(mo3("render " + i + " --from 5 --to 5 -o " + dir + "/i.yuva").code, 0);
  ASSERT_EQ(mo3("render " + p + " --from 5 --to 5 -o " + dir + "/p.yuva").code, 0);
  const LumaFrame fi = lumaFrame(readFile(dir + "/i.yuva"), 720, 576, 0);
  const LumaFrame fp = lumaFrame(readFile(dir + "/p.yuva"), 720, 576, 0);
  for (const int y : {100, 300, 574}) {
    SCOPED_TRACE("line " + std::to_string(y));
    const auto even = litRun(fi, 300, y, true), odd = litRun(fi, 320, y + 1, true), still = litRun(fp, 300, y, true);
    EXPECT_NEAR(even.first, still.first, 1);
    EXPECT_NEAR(even.first, 280, 1);  // the bar's left edge at frame 5: 300 - 20
    EXPECT_NEAR(odd.first - even.first, 20, 1);
  }
}

}  // namespace
