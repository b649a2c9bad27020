// Drawing layer pictures onto others: the alpha blend with its 252 and 3 thresholds,
// mask copies, clipping at the edges, and the screen blend in RGB with its two ways of
// reworking the source. Expected words come from the rules worked by hand, or for the
// row kernels from the one-pixel rules applied pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/session.h"
#include "cpu_features.h"
#include "host/gx.h"
#include "render/alpha_blit.h"
#include "render/alpha_blit_avx2.h"
#include "render/layer_opacity.h"
#include "render/rgb_yuv.h"
#include "render/screen_blit.h"
#include "support/test_home.h"

namespace {

class Blend : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    startImages = hostSession().liveImages;
  }
  void TearDown() override { EXPECT_EQ(hostSession().liveImages, startImages); }

  Image* filled(int w, int h, uint32_t word, int32_t type = kImageYUVA) {
    Image* p = opAllocImage(w, h, type, 0);
    gxSetImage(p, word, 0);
    return p;
  }
  static uint32_t& at(Image* p, int x, int y) { return static_cast<uint32_t*>(p->data)[y * p->width + x]; }
  static std::vector<uint32_t> words(const Image* p) {
    const auto* w = static_cast<const uint32_t*>(p->data);
    return {w, w + p->width * p->height};
  }
  // Words in runs of 1 .. 20 whose alphas share a band, so that whole groups of eight
  // of each band occur as well as mixed ones; the other bytes are random. The bands are
  // the three alpha classes (0 .. 3, 4 .. 251, 252 .. 255) with the blended class split
  // beside each threshold, where a group test a bit off would go wrong.
  Image* randomRuns(int w, int h) {
    Image* p = opAllocImage(w, h, kImageYUVA, 0);
    auto* out = static_cast<uint32_t*>(p->data);
    const uint32_t low[] = {0, 4, 8, 248, 252}, high[] = {3, 7, 247, 251, 255};
    for (int i = 0; i < w * h;) {
      const auto band = rng() % 5;
      for (int end = std::min(w * h, i + 1 + static_cast<int>(rng() % 20)); i < end; ++i)
        out[i] = (rng() & ~0xFFu) | std::uniform_int_distribution<uint32_t>(low[band], high[band])(rng);
    }
    return p;
  }
  int64_t startImages = 0;
  std::mt19937 rng{20240917};
};

MO3_AVX2 void divideEverySumBy255(std::vector<uint16_t>* quotients) {
  for (size_t x = 0; x < quotients->size(); x += 16) {
    auto* at = reinterpret_cast<__m256i*>(quotients->data() + x);
    _mm256_storeu_si256(at, divideBy255(_mm256_loadu_si256(at)));
  }
}

// The vector kernels' division, over every 16-bit value (byte-times-byte sums reach
// 65025).
TEST(BlendKernel, DivisionBy255IsExactForEverySum) {
  if (!cpuFeatures().avx2) GTEST_SKIP() << "no AVX2 on this processor";
  std::vector<uint16_t> quotients(65536);
  for (size_t x = 0; x < quotients.size(); ++x) quotients[x] = static_cast<uint16_t>(x);
  divideEverySumBy255(&quotients);
  for (uint32_t x = 0; x < quotients.size(); ++x) ASSERT_EQ(quotients[x], x / 255) << x;
}

// Row widths around multiples of eight, each placed inside, across every edge and
// larger than the destination, so that groups of eight and the one-by-one rest meet
// all alpha classes.
TEST_F(Blend, RowsMatchThePixelRuleOnRandomWords) {
  struct Case {
    int sourceWidth, sourceHeight, destinationWidth, destinationHeight, x, y;
  };
  const Case cases[] = {
      {1, 3, 5, 5, 2, 1},      {7, 4, 9, 6, 1, 1},     {8, 4, 8, 4, 0, 0},      {9, 5, 11, 7, 1, 2},
      {17, 6, 23, 9, 3, 2},    {63, 5, 64, 6, 0, 1},   {101, 9, 120, 12, 7, 1}, {41, 7, 30, 9, -5, -3},
      {41, 7, 30, 9, 13, 4},   {40, 6, 33, 4, -3, -1}, {29, 8, 17, 5, -6, -2},  {300, 3, 257, 3, -21, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " at " << c.x << ","
                                      << c.y << " on " << c.destinationWidth << "x" << c.destinationHeight);
    Image* source = randomRuns(c.sourceWidth, c.sourceHeight);
    Image* target = randomRuns(c.destinationWidth, c.destinationHeight);
    std::vector<uint32_t> want = words(target);
    for (int y = 0; y < c.destinationHeight; ++y)
      for (int x = 0; x < c.destinationWidth; ++x) {
        const int sx = x - c.x, sy = y - c.y;
        if (sx >= 0 && sx < c.sourceWidth && sy >= 0 && sy < c.sourceHeight) {
          uint32_t& w = want[y * c.destinationWidth + x];
          w = blendOver(at(source, sx, sy), w);
        }
      }
    EXPECT_EQ(alphaBlit(source, target, c.x, c.y), 0);
    EXPECT_EQ(words(target), want);
    opFreeImage(source);
    opFreeImage(target);
  }
}

TEST_F(Blend, AlphaThresholdsReplaceBlendOrKeep) {
  const uint32_t dest = 0x20406080u;  // Y 32, U 64, V 96, alpha 128
  struct Case {
    uint32_t source;
    uint32_t want;
  };
  const Case cases[] = {
      {0xF0A0C0FCu, 0xF0A0C0FCu},  // 252: the source outright, alpha included
      {0xF0A0C0FFu, 0xF0A0C0FFu},
      {0xF0A0C0FBu, 0xEC9EBEFFu},  // 251: (240 * 251 + 32 * 4) / 255 = 236, ...
      {0xF0A0C004u, 0x234161FFu},  // 4: (240 * 4 + 32 * 251) / 255 = 35, alpha 255
      {0xF0A0C003u, dest},         // 3 and below leave the destination
      {0xF0A0C000u, dest},
  };
  for (const Case& c : cases) {
    Image* source = filled(1, 1, c.source);
    Image* target = filled(1, 1, dest);
    EXPECT_EQ(alphaBlit(source, target, 0, 0), 0);
    EXPECT_EQ(at(target, 0, 0), c.want) << std::hex << c.source;
    opFreeImage(source);
    opFreeImage(target);
  }
}

TEST_F(Blend, PlacedPicturesAreClippedToTheDestination) {
  Image* target = filled(6, 4, 0x10808000u);
  Image* source = opAllocImage(4, 3, kImageYUVA, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) at(source, x, y) = 0x01000000u * (10 * y + x) | 0xFF;
  struct Case {
    int x, y;
  };
  for (const Case& c : {Case{-2, -1}, Case{4, 2}, Case{-4, 0}, Case{6, 0}, Case{1, 1}}) {
    gxSetImage(target, 0x10808000u, 0);
    EXPECT_EQ(alphaBlit(source, target, c.x, c.y), 0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        const int sx = x - c.x, sy = y - c.y;
        const bool covered = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
        EXPECT_EQ(at(target, x, y), covered ? at(source, sx, sy) : 0x10808000u)
            << "placed at " << c.x << "," << c.y << " pixel " << x << "," << y;
      }
  }
  opFreeImage(source);
  opFreeImage(target);
}

TEST_F(Blend, MasksAreCopiedAndMixedTypesRefused) {
  Image* mask = filled(3, 2, 200, kImageMask);
  Image* target = filled(4, 4, 7, kImageMask);
  EXPECT_EQ(alphaBlit(mask, target, 2, 3), 0);
  const auto* bytes = static_cast<const uint8_t*>(target->data);
  EXPECT_EQ(bytes[3 * 4 + 2], 200);
  EXPECT_EQ(bytes[3 * 4 + 3], 200);
  EXPECT_EQ(bytes[2 * 4 + 2], 7);
  Image* colour = filled(4, 4, 0x108080FFu);
  const int errors = hostSession().errorsLogged;
  EXPECT_EQ(alphaBlit(mask, colour, 0, 0), -1);
  EXPECT_EQ(hostSession().errorsLogged, errors + 1);
  EXPECT_EQ(words(colour), std::vector<uint32_t>(16, 0x108080FFu));
  for (Image* p : {mask, target, colour}) opFreeImage(p);
}

TEST_F(Blend, OpacityScalesAlphaAndFullOpacityLeavesIt) {
  Image* p = opAllocImage(3, 1, kImageYUVA, 0);
  at(p, 0, 0) = 0x11223300u | 255;
  at(p, 1, 0) = 0x11223300u | 100;
  at(p, 2, 0) = 0x11223300u | 1;
  applyOpacity(p, 255);
  EXPECT_EQ(words(p), (std::vector<uint32_t>{0x112233FFu, 0x11223364u, 0x11223301u}));
  applyOpacity(p, 128);  // 255 * 128 / 255 = 128, 100 * 128 / 255 = 50, 1 * 128 / 255 = 0
  EXPECT_EQ(words(p), (std::vector<uint32_t>{0x11223380u, 0x11223332u, 0x11223300u}));
  applyOpacity(p, 0);
  Image* target = filled(3, 1, 0x5A5A5AFFu);
  alphaBlit(p, target, 0, 0);
  EXPECT_EQ(words(target), std::vector<uint32_t>(3, 0x5A5A5AFFu));
  opFreeImage(p);
  opFreeImage(target);
}

// Every alpha under every opacity that changes it, on 259 words (an odd width, a run
// that is not a multiple of eight), over all rows and over a band of them.
TEST_F(Blend, OpacityMatchesThePixelRuleForEveryAlphaAndOpacity) {
  Image* pristine = opAllocImage(37, 7, kImageYUVA, 0);
  for (int i = 0; i < 37 * 7; ++i) static_cast<uint32_t*>(pristine->data)[i] = (rng() & ~0xFFu) | (i & 0xFF);
  const std::vector<uint32_t> start = words(pristine);
  Image* p = opCloneImage(pristine, 0);
  for (const RowRange rows : {RowRange{0, 7}, RowRange{2, 5}, RowRange{3, 3}}) {
    for (uint32_t opacity = 0; opacity < 255; ++opacity) {
      std::vector<uint32_t> want = start;
      for (int i = rows.begin * 37; i < rows.end * 37; ++i)
        want[i] = withAlpha(want[i], fadedAlpha(alphaOf(want[i]), opacity));
      std::copy(start.begin(), start.end(), static_cast<uint32_t*>(p->data));
      scaleAlphaRows(yuvaView(p), rows, opacity);
      ASSERT_EQ(words(p), want) << "opacity " << opacity << " rows " << rows.begin << ".." << rows.end;
    }
  }
  opFreeImage(p);
  opFreeImage(pristine);
}

TEST(RgbConversion, ClampsWhereTheRuleSays) {
  struct ToRgb {
    uint32_t word;
    Rgb want;
  };
  const ToRgb toRgb[] = {{0x10808000u, {16, 16, 16}}, {0xEB8080FFu, {235, 235, 235}},
                         {0x29F06EFFu, {23, 28, 153}}, {0x0AFAFAFFu, {132, 0, 132}}};
  for (const ToRgb& c : toRgb) {
    const Rgb got = rgbOf(c.word);
    EXPECT_EQ(got.r, c.want.r) << std::hex << c.word;
    EXPECT_EQ(got.g, c.want.g) << std::hex << c.word;
    EXPECT_EQ(got.b, c.want.b) << std::hex << c.word;
  }
  // Pure blue and pure red: the colour differences wrap in the plain conversion and
  // stop at 240 in the clamping one.
  EXPECT_EQ(yuvPlain({0, 0, 255}, 0xFF), 0x1D6162FFu);
  EXPECT_EQ(yuvClamped({0, 0, 255}, 0xFF), 0x1DF062FFu);
  EXPECT_EQ(yuvPlain({255, 0, 0}, 0xFF), 0x4C3332FFu);
  EXPECT_EQ(yuvClamped({255, 0, 0}, 0xFF), 0x4C33F0FFu);
}

TEST_F(Blend, ScreenedColourAreaIsOneFlatColourAlphaIncluded) {
  Image* area = opAllocImage(5, 3, kImageYUVA, 0);
  for (int i = 0; i < 15; ++i) static_cast<uint32_t*>(area->data)[i] = 0x40506000u | (i * 17);
  at(area, 0, 0) = 0x6496B4B4u;  // Y 100, U 150, V 180, alpha 180
  Image* target = filled(7, 4, 0x80708CFFu);
  EXPECT_EQ(screenBlit(area, target, 1, 1, 0), 0);
  // The dark channels lowered by 16 and converted back unclamped, alpha kept.
  EXPECT_EQ(words(area), std::vector<uint32_t>(15, 0x5891BFB4u));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(at(target, x, y), x >= 1 && x <= 5 && y >= 1 ? 0xA17898FFu : 0x80708CFFu) << x << "," << y;
  opFreeImage(area);
  opFreeImage(target);
}

TEST_F(Blend, ScreenStretchesContrastAndDropsFaintPixels) {
  Image* picture = opAllocImage(4, 1, kImageYUVA, 0);
  const uint32_t source[4] = {0x3C8080FFu, 0xA0B050F0u, 0x5070A0C7u, 0xC8808010u};
  for (int x = 0; x < 4; ++x) at(picture, x, 0) = source[x];
  Image* target = filled(4, 1, 0x80708CFFu);
  EXPECT_EQ(screenBlit(picture, target, 0, 0, 1), 0);
  EXPECT_EQ(words(picture), (std::vector<uint32_t>{0x008080FFu, 0xABD32DF0u, 0x2164B700u, 0xF0808000u}));
  // Alpha 199 and 16 fell below 200: those two leave the destination alone.
  EXPECT_EQ(words(target), (std::vector<uint32_t>{0x816F8BFFu, 0xD09F61FFu, 0x80708CFFu, 0x80708CFFu}));
  opFreeImage(picture);
  opFreeImage(target);
}

}  // namespace
