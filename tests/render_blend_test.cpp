// Drawing layer pictures onto others: the alpha blend with its 252 and 3 thresholds,
// mask copies, clipping at the edges, and the screen blend in RGB with its two ways of
// reworking the source. Expected words come from the rules worked by hand.
#include <gtest/gtest.h>

#include <vector>

#include "core/session.h"
#include "host/gx.h"
#include "render/alpha_blit.h"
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
  int64_t startImages = 0;
};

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
