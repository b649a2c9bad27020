// Colour conversions against values worked out here from the standard luma
// coefficients: RGB colours to studio-range BT.601 words, and decoded YUV of other
// matrices and ranges brought to studio-range BT.601 by the clip reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "host/ug.h"
#include "media/clip_frames.h"
#include "support/media_files.h"
#include "support/test_home.h"

namespace {

// Luma coefficients Kr and Kb of the two matrices; Kg = 1 - Kr - Kb.
struct Luma {
  double kr, kb;
};
constexpr Luma kBt601{0.299, 0.114};
constexpr Luma kBt709{0.2126, 0.0722};

// Normalised R, G, B (0..1), or Y (0..1) and Pb, Pr (-0.5..0.5).
struct Triple {
  double a, b, c;
};

// Y = Kr R + Kg G + Kb B, Pb = (B - Y) / (2 (1 - Kb)), Pr = (R - Y) / (2 (1 - Kr)).
Triple yPbPrOf(const Triple& rgb, Luma k) {
  const double y = k.kr * rgb.a + (1 - k.kr - k.kb) * rgb.b + k.kb * rgb.c;
  return {y, (rgb.c - y) / (2 * (1 - k.kb)), (rgb.a - y) / (2 * (1 - k.kr))};
}
// The same three equations solved for R, G and B.
Triple rgbOf(const Triple& ypbpr, Luma k) {
  const double r = ypbpr.a + 2 * (1 - k.kr) * ypbpr.c;
  const double b = ypbpr.a + 2 * (1 - k.kb) * ypbpr.b;
  const double g = (ypbpr.a - k.kr * r - k.kb * b) / (1 - k.kr - k.kb);
  return {r, g, b};
}
// Studio range: Y = 16 + 219 Y', U = 128 + 224 Pb, V = 128 + 224 Pr, each held to a byte.
Triple studioSamples(const Triple& ypbpr) {
  auto byte = [](double v) { return std::clamp(v, 0.0, 255.0); };
  return {byte(16 + 219 * ypbpr.a), byte(128 + 224 * ypbpr.b), byte(128 + 224 * ypbpr.c)};
}

int channel(uint32_t word, int shift) { return static_cast<int>((word >> shift) & 0xFF); }

// Each of Y, U, V of the word lies less than `tolerance` from the exact value.
::testing::AssertionResult near(uint32_t word, const Triple& exact, double tolerance) {
  const double want[3] = {exact.a, exact.b, exact.c};
  for (int i = 0; i < 3; ++i) {
    const int got = channel(word, 24 - 8 * i);
    if (std::fabs(got - want[i]) >= tolerance)
      return ::testing::AssertionFailure() << "YUV"[i] << " is " << got << ", exactly " << want[i];
  }
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// RGB colours to words

// The conversion rounds the colour with 8-bit coefficients: each channel lies less
// than one step from the exact value. Worked for the primaries and secondaries (Kr
// 0.299, Kb 0.114, so 2 (1 - Kb) = 1.772 and 2 (1 - Kr) = 1.402):
//   green: Y' 0.587, Pb -0.587 / 1.772 = -0.3313, Pr -0.587 / 1.402 = -0.4187
//          -> Y 16 + 128.55 = 144.55, U 128 - 74.20 = 53.80, V 128 - 93.79 = 34.21
//   blue:  Y' 0.114, Pb 0.5, Pr -0.114 / 1.402 = -0.0813 -> Y 40.97, U 240, V 109.79
//   magenta: Y' 0.413, Pb 0.3313, Pr 0.4187 -> Y 106.45, U 202.20, V 221.79
// A V coefficient off by one moves such a V by 255 / 256 on top of its rounding.
TEST(RgbToYuv, PrimariesSecondariesGreyAndTheRangeEndsLieWithinAStepOfTheExactValue) {
  struct Case {
    const char* name;
    uint32_t rgba;
    Triple exact;  // Y, U, V worked out as above
  };
  const Case cases[] = {
      {"black", 0x000000FFu, {16, 128, 128}},
      {"white", 0xFFFFFFFFu, {235, 128, 128}},
      {"red", 0xFF0000FFu, {81.48, 90.20, 240}},
      {"green", 0x00FF00FFu, {144.55, 53.80, 34.21}},
      {"blue", 0x0000FFFFu, {40.97, 240, 109.79}},
      {"cyan", 0x00FFFFFFu, {169.52, 165.80, 16}},
      {"magenta", 0xFF00FFFFu, {106.45, 202.20, 221.79}},
      {"yellow", 0xFFFF00FFu, {210.03, 16, 146.21}},
      // 128 / 255 = 0.50196: Y 16 + 219 x 0.50196 = 125.93, no colour difference.
      {"mid grey", 0x808080FFu, {125.93, 128, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t word = ugRGB2YUV(c.rgba);
    // The table's figures agree with the formulas to two decimals.
    const Triple rgb{(c.rgba >> 24) / 255.0, ((c.rgba >> 16) & 0xFF) / 255.0, ((c.rgba >> 8) & 0xFF) / 255.0};
    const Triple formula = studioSamples(yPbPrOf(rgb, kBt601));
    EXPECT_NEAR(formula.a, c.exact.a, 0.005);
    EXPECT_NEAR(formula.b, c.exact.b, 0.005);
    EXPECT_NEAR(formula.c, c.exact.c, 0.005);
    EXPECT_TRUE(near(word, c.exact, 1.0)) << std::hex << word;
  }
  // Black and white are the luma range's ends, and the saturated primaries and
  // secondaries reach the colour difference range's ends exactly.
  EXPECT_EQ(channel(ugRGB2YUV(0x000000FFu), 24), 16);
  EXPECT_EQ(channel(ugRGB2YUV(0xFFFFFFFFu), 24), 235);
  EXPECT_EQ(channel(ugRGB2YUV(0x0000FFFFu), 16), 240);
  EXPECT_EQ(channel(ugRGB2YUV(0xFFFF00FFu), 16), 16);
  EXPECT_EQ(channel(ugRGB2YUV(0xFF0000FFu), 8), 240);
  EXPECT_EQ(channel(ugRGB2YUV(0x00FFFFFFu), 8), 16);
}

TEST(RgbToYuv, EveryColourOfACoarseCubeLiesWithinAStepAndKeepsItsAlpha) {
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        const uint32_t alpha = static_cast<uint32_t>(r ^ b);
        const uint32_t rgba = static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 |
                              static_cast<uint32_t>(b) << 8 | alpha;
        const uint32_t word = ugRGB2YUV(rgba);
        const Triple exact = studioSamples(yPbPrOf({r / 255.0, g / 255.0, b / 255.0}, kBt601));
        ASSERT_TRUE(near(word, exact, 1.0)) << "rgb " << r << " " << g << " " << b;
        ASSERT_EQ(word & 0xFF, alpha);
      }
}

// ---------------------------------------------------------------------------
// Decoded YUV to words

// A 70 x 64 picture of 4:4:4 samples: Y climbs along each row over its whole 8-bit
// range, U and V step through theirs in blocks of rows, so that every combination of
// low, middle and high values, out of gamut ones too, occurs. Rows of 70 pixels do
// not split into the whole power-of-two steps a fast conversion takes.
constexpr int kWidth = 70, kHeight = 64;
int sampleY(int x, int) { return x * 255 / (kWidth - 1); }
int sampleU(int, int y) { return (y % 8) * 255 / 7; }
int sampleV(int, int y) { return (y / 8) * 255 / 7; }

// The samples' meaning: Y', Pb, Pr of a studio-range (16..235, 16..240) or a
// full-range (0..255) sample.
Triple decodedYPbPr(int y, int u, int v, bool fullRange) {
  if (fullRange) return {y / 255.0, (u - 128) / 255.0, (v - 128) / 255.0};
  return {(y - 16) / 219.0, (u - 128) / 224.0, (v - 128) / 224.0};
}

class DecodedYuv : public ::testing::Test {
 protected:
  void SetUp() override { home = freshTestHome(); }

  // One FFV1 frame of the samples, declared as the matrix and range given: the file
  // holds the bytes written here, untouched.
  std::string clip(const std::string& name, const char* space, const char* range) {
    std::string planes;
    for (int (*sample)(int, int) : {sampleY, sampleU, sampleV})
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) planes.push_back(static_cast<char>(sample(x, y)));
    const std::string raw = home + "/" + name + ".yuv", path = home + "/" + name + ".mkv";
    std::ofstream(raw, std::ios::binary) << planes;
    const std::string tags = std::string(" -colorspace ") + space + " -color_range " + range;
    EXPECT_TRUE(runFfmpeg("-f rawvideo -pix_fmt yuv444p -s 70x64" + tags + " -i \"" + raw +
                          "\" -frames:v 1 -c:v ffv1" + tags + " \"" + path + "\""));
    return path;
  }

  std::string home;
};

// The reader's matrix is exact to 1 / 16384 of a step per input step; three products
// of inputs up to 255 steps give at most 3 x 255 / 32768 = 0.023 on top of rounding
// to the nearest step (0.5). A dropped rounding term gives floor instead, up to one
// whole step below; a studio luma offset of 15 lifts every Y by 219 / 219 = 1 step.
TEST_F(DecodedYuv, OtherMatricesAndRangesBecomeStudioBt601RoundedToTheNearestStep) {
  const double tolerance = 0.5 + 3 * 255 / 32768.0;
  struct Case {
    const char* name;
    const char* space;  // as the file declares it
    const char* range;
    Luma luma;
    bool full;
  };
  const Case cases[] = {
      {"bt709", "bt709", "tv", kBt709, false},
      {"bt709-full", "bt709", "pc", kBt709, true},
      {"bt601-full", "smpte170m", "pc", kBt601, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = clip(c.name, c.space, c.range);
    const uint32_t* words = mediaClipFrame(path, 0, kWidth, kHeight);
    ASSERT_NE(words, nullptr);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Triple meaning = decodedYPbPr(sampleY(x, y), sampleU(x, y), sampleV(x, y), c.full);
        const Triple exact = studioSamples(yPbPrOf(rgbOf(meaning, c.luma), kBt601));
        const uint32_t word = words[y * kWidth + x];
        const ::testing::AssertionResult ok = near(word, exact, tolerance);
        if (!ok && ++wrong <= 5)
          ADD_FAILURE() << "sample " << sampleY(x, y) << " " << sampleU(x, y) << " " << sampleV(x, y)
                        << ": " << ok.message();
        EXPECT_EQ(word & 0xFF, 0xFFu);
      }
    EXPECT_EQ(wrong, 0);
  }
}

// Studio-range BT.601 is what the words hold: its samples pass unchanged.
TEST_F(DecodedYuv, StudioBt601SamplesAreKeptAsTheyAre) {
  const std::string path = clip("bt601", "smpte170m", "tv");
  const uint32_t* words = mediaClipFrame(path, 0, kWidth, kHeight);
  ASSERT_NE(words, nullptr);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t want = static_cast<uint32_t>(sampleY(x, y)) << 24 | static_cast<uint32_t>(sampleU(x, y)) << 16 |
                            static_cast<uint32_t>(sampleV(x, y)) << 8 | 0xFF;
      ASSERT_EQ(words[y * kWidth + x], want) << "at " << x << ", " << y;
    }
}

}  // namespace
