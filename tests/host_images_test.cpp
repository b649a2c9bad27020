// The host's image services: resampling, resource bitmap conversion and drawing one
// picture onto another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/session.h"
#include "host/fx.h"
#include "host/op.h"
#include "host/ug.h"
#include "support/test_home.h"

namespace {

// Both views rely on rows lying without padding, so pixel x, y is at y * width + x. The caller
// must pick the one that fits the type: four bytes a pixel for YUVA, one for a mask.
uint32_t* words(const Image* image) { return static_cast<uint32_t*>(image->data); }
uint8_t* bytes(const Image* image) { return static_cast<uint8_t*>(image->data); }
// The shift picks the channel: 24 for Y, 16 for U, 8 for V and 0 for alpha.
int channel(uint32_t word, int shift) { return static_cast<int>((word >> shift) & 0xFF); }

// The parts are made unsigned before shifting, since a Y of 128 or more would not fit a signed int
// once moved to the top byte. Nothing is masked, so each part must already lie in 0 to 255, or it
// would spill into its neighbour.
uint32_t yuva(int y, int u, int v, int a) {
  return static_cast<uint32_t>(y) << 24 | static_cast<uint32_t>(u) << 16 |
         static_cast<uint32_t>(v) << 8 | static_cast<uint32_t>(a);
}

// Remembers the number of live pictures after the fresh start and expects the same number at the
// end, so a test that leaks a picture, or an operation that leaves a temporary one behind, fails.
class HostImageServices : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    startImages = hostSession().liveImages;
  }
  void TearDown() override { EXPECT_EQ(hostSession().liveImages, startImages); }

  // A new picture with every pixel set by f(x, y).
  template <class F>
  static Image* picture(int width, int height, int32_t type, F f) {
    // Pixels are filled row by row, from left to right, one call of f for each, so f may carry
    // state from one to the next, as the random generator below does. The caller owns the picture
    // and must free it.
    Image* image = opAllocImage(width, height, type, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (type == kImageYUVA) words(image)[y * width + x] = static_cast<uint32_t>(f(x, y));
        else bytes(image)[y * width + x] = static_cast<uint8_t>(f(x, y));
      }
    return image;
  }

  int64_t startImages = 0;
};

// ---------------------------------------------------------------------------
// opDeInterlace

// Second-field lines become the rounded-up mean of the lines around them, byte by byte
// as the plain formula gives it, whatever the width (the odd ones end off a word
// boundary) and with the last line of an even-height frame copying the one above.
TEST_F(HostImageServices, DeInterlacingAveragesEveryByteOfTheLinesAround) {
  // A fixed seed with wrapping 32-bit arithmetic gives the same noise on every run, so a failure
  // can be repeated.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (auto [w, h] : {std::pair{1, 2}, {3, 5}, {7, 4}, {33, 9}, {64, 6}}) {
    Image* frame = picture(w, h, kImageYUVA, [&](int, int) { return next(); });
    // opDeInterlace changes the frame in place, so the expected bytes have to come from a copy
    // taken beforehand.
    const std::vector<uint8_t> before(bytes(frame), bytes(frame) + w * h * 4);
    ASSERT_EQ(opDeInterlace(frame, 0, 0), 0);
    const size_t line = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
      for (size_t i = 0; i < line; ++i) {
        const uint8_t above = before[(y - y % 2) * line + i];
        const uint8_t below = y % 2 && y + 1 < h ? before[(y + 1) * line + i] : above;
        const uint8_t expected = y % 2 ? static_cast<uint8_t>((above + below + 1) >> 1) : before[y * line + i];
        ASSERT_EQ(bytes(frame)[y * line + i], expected) << w << "x" << h << " line " << y << " byte " << i;
      }
    opFreeImage(frame);
  }
}

// ---------------------------------------------------------------------------
// opScaleImage

struct Sizes {
  int fromWidth, fromHeight, toWidth, toHeight;
};
// Whole-factor reductions ({5, 5, 1, 1}, {1920, 1080, 640, 360}) are area averages,
// except beyond 256 source pixels a block ({68, 17, 4, 1}); the others are filtered.
const std::vector<Sizes> kSizes = {{37, 23, 100, 7},    {5, 5, 1, 1},          {1, 1, 9, 4},
                                   {64, 48, 17, 13},    {3, 200, 200, 3},      {720, 288, 1920, 1080},
                                   {1920, 1080, 35, 21}, {1920, 1080, 640, 360}, {68, 17, 4, 1}};

TEST_F(HostImageServices, ScalingKeepsAFlatColourExact) {
  for (const Sizes& s : kSizes) {
    SCOPED_TRACE(::testing::Message() << s.fromWidth << "x" << s.fromHeight << " to " << s.toWidth
                                      << "x" << s.toHeight);
    // The four channels differ (90, 60, 240 and 200), so swapping or mixing them shows. A flat
    // picture stays exact only if the weights for each output pixel add up to one in the scaler's
    // arithmetic; a small shortfall would darken it by a step.
    Image* from = picture(s.fromWidth, s.fromHeight, kImageYUVA, [](int, int) { return 0x5A3CF0C8; });
    Image* to = opAllocImage(s.toWidth, s.toHeight, kImageYUVA, 0);
    ASSERT_EQ(opScaleImage(from, to, 0), 0);
    const uint32_t* out = words(to);
    EXPECT_TRUE(std::all_of(out, out + s.toWidth * s.toHeight, [](uint32_t w) { return w == 0x5A3CF0C8u; }));
    opFreeImage(from);
    opFreeImage(to);

    Image* mask = picture(s.fromWidth, s.fromHeight, kImageMask, [](int, int) { return 77; });
    Image* scaled = opAllocImage(s.toWidth, s.toHeight, kImageMask, 0);
    ASSERT_EQ(opScaleImage(mask, scaled, 0), 0);
    EXPECT_TRUE(std::all_of(bytes(scaled), bytes(scaled) + s.toWidth * s.toHeight,
                            [](uint8_t v) { return v == 77; }));
    opFreeImage(mask);
    opFreeImage(scaled);
  }
}

TEST_F(HostImageServices, ScalingKeepsGradientsSmoothAndTheRightWayRound) {
  // Y rises to the right, U downwards; a mask rises to the right.
  const int w = 64, h = 48;
  // Y runs from 16 to 235 across and U from 16 to 240 down, so a swapped axis shows at once. V and
  // alpha are constant and must come through untouched at every pixel.
  Image* from = picture(w, h, kImageYUVA, [&](int x, int y) {
    return yuva(16 + 219 * x / (w - 1), 16 + 224 * y / (h - 1), 128, 255);
  });
  Image* mask = picture(w, h, kImageMask, [&](int x, int) { return 255 * x / (w - 1); });
  // The sizes enlarge, reduce, and do one of each (301 x 5). The last two are whole-factor
  // reductions, by 4 both ways and by 2 and 3, so area averaging has to keep the ramps as well.
  for (const Sizes& s : std::vector<Sizes>{{w, h, 157, 111}, {w, h, 13, 9}, {w, h, 301, 5},
                                           {w, h, 16, 12}, {w, h, 32, 16}}) {
    SCOPED_TRACE(::testing::Message() << s.toWidth << "x" << s.toHeight);
    Image* to = opAllocImage(s.toWidth, s.toHeight, kImageYUVA, 0);
    Image* toMask = opAllocImage(s.toWidth, s.toHeight, kImageMask, 0);
    ASSERT_EQ(opScaleImage(from, to, 0), 0);
    ASSERT_EQ(opScaleImage(mask, toMask, 0), 0);
    // Steps no larger than the ramp's own over the new width, plus rounding.
    const int yStep = 219 / (s.toWidth - 1) + 2, uStep = 224 / (s.toHeight - 1) + 2;
    for (int y = 0; y < s.toHeight; ++y)
      for (int x = 0; x < s.toWidth; ++x) {
        const uint32_t p = words(to)[y * s.toWidth + x];
        EXPECT_EQ(channel(p, 8), 128);
        EXPECT_EQ(channel(p, 0), 255);
        // A step back would mean ringing or misplaced pixels, so the difference from the left
        // neighbour may not be negative. For a width of 13 the limit is 219 / 12 + 2 = 20. The
        // first column has no left neighbour.
        if (x > 0) {
          const int d = channel(p, 24) - channel(words(to)[y * s.toWidth + x - 1], 24);
          EXPECT_TRUE(d >= 0 && d <= yStep) << x << "," << y << ": " << d;
          const int m = bytes(toMask)[y * s.toWidth + x] - bytes(toMask)[y * s.toWidth + x - 1];
          EXPECT_TRUE(m >= 0 && m <= 255 / (s.toWidth - 1) + 2) << x << "," << y << ": " << m;
        }
        if (y > 0) {
          const int d = channel(p, 16) - channel(words(to)[(y - 1) * s.toWidth + x], 16);
          EXPECT_TRUE(d >= 0 && d <= uStep) << x << "," << y << ": " << d;
        }
      }
    // Smooth steps alone would also pass for a ramp that covers only part of the range, so the
    // corners are tied to its ends, 16 and 235, within one step.
    EXPECT_LE(channel(words(to)[0], 24), 16 + yStep);
    EXPECT_GE(channel(words(to)[s.toWidth * s.toHeight - 1], 24), 235 - yStep);
    opFreeImage(to);
    opFreeImage(toMask);
  }
  opFreeImage(from);
  opFreeImage(mask);
}

TEST_F(HostImageServices, ScalingResamplesAlphaWithTheColour) {
  // Dark and nearly transparent on the left (Y 60, alpha 40), light and nearly
  // opaque on the right (Y 200, alpha 220), away from the limits so that the filter's
  // overshoot is not clipped: Y and alpha change at the same places by the same share.
  Image* from = picture(40, 10, kImageYUVA,
                        [](int x, int) { return x < 20 ? 0x3C808028u : 0xC88080DCu; });
  Image* to = opAllocImage(26, 7, kImageYUVA, 0);
  ASSERT_EQ(opScaleImage(from, to, 0), 0);
  for (int x = 0; x < 26; ++x) {
    // Row 3 is the middle one of seven, and 26 is the width.
    const uint32_t p = words(to)[3 * 26 + x];
    // Alpha is predicted from the scaled Y: 140 steps of Y span 180 of alpha, so Y 130, halfway,
    // wants 40 + 70 * 180 / 140 = 130. One step of Y is worth about 1.3 of alpha, so the tolerance
    // has to cover the rounding of both.
    EXPECT_NEAR(40 + (channel(p, 24) - 60) * 180 / 140.0, channel(p, 0), 2.5) << x;
  }
  // Far from the edge in the middle, the outermost pixels must equal the source words exactly.
  EXPECT_EQ(words(to)[3 * 26], 0x3C808028u);
  EXPECT_EQ(words(to)[3 * 26 + 25], 0xC88080DCu);
  opFreeImage(from);
  opFreeImage(to);
}

TEST_F(HostImageServices, ScalingCopiesAtTheSameSizeAndRefusesMismatches) {
  // Every pixel is different: the factor runs from 1 to 45, and 4 * 45 = 180 still fits a byte, so
  // no channel carries into the next. A copy with a shifted row or column cannot pass.
  Image* from = picture(9, 5, kImageYUVA, [](int x, int y) { return 0x01020304u * (x + 9 * y + 1); });
  Image* same = opAllocImage(9, 5, kImageYUVA, 0);
  ASSERT_EQ(opScaleImage(from, same, 0), 0);
  EXPECT_EQ(std::memcmp(from->data, same->data, 9 * 5 * 4), 0);

  Image* mask = opAllocImage(9, 5, kImageMask, 0);
  Image* word = opAllocImage(9, 5, kImageWord, 0);
  // Types must match and be ones the scaler handles: a word image is refused even against itself,
  // where type and size agree. Null on either side gives -1 too.
  EXPECT_EQ(opScaleImage(from, mask, 0), -1);
  EXPECT_EQ(opScaleImage(word, word, 0), -1);
  EXPECT_EQ(opScaleImage(nullptr, same, 0), -1);
  EXPECT_EQ(opScaleImage(from, nullptr, 0), -1);
  for (Image* i : {from, same, mask, word}) opFreeImage(i);
}

// ---------------------------------------------------------------------------
// opConvertImage

TEST_F(HostImageServices, ResourceBitmapsBecomeYuvaPictures) {
  uint32_t pixels[6] = {0xFF0000FF, 0x00FF0080, 0x0000FF00, 0xFFFFFFFF, 0x000000FF, 0x12345678};
  Image* wrapper = opAllocImage(3, 2, kImageWrapper, 264);
  ASSERT_NE(wrapper, nullptr);
  // The wrapper only points at the array on the stack, which stays the test's own.
  wrapper->data = pixels;
  Image* converted = opConvertImage(wrapper, kImageYUVA, 1);
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->type, kImageYUVA);
  EXPECT_EQ(converted->width, 3);
  EXPECT_EQ(converted->height, 2);
  // The bitmap conversion must agree with the single-colour function for each word, alpha
  // included, so the two cannot drift apart.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(words(converted)[i], ugRGB2YUV(pixels[i])) << i;
  EXPECT_EQ(opConvertImage(wrapper, kImageMask, 1), nullptr);
  EXPECT_EQ(opConvertImage(converted, kImageYUVA, 1), nullptr);  // only wrappers
  EXPECT_EQ(opConvertImage(nullptr, kImageYUVA, 1), nullptr);
  opFreeImage(converted);
  // The pointer is cleared before the wrapper is freed, so that opFreeImage never gets to see
  // memory from the stack.
  wrapper->data = nullptr;
  opFreeImage(wrapper);
  EXPECT_EQ(pixels[5], 0x12345678u);  // the bitmap is left as it was
}

// ---------------------------------------------------------------------------
// fxComposeSP

constexpr uint32_t kDest = 0x50607080u | 0xFF;
// Both colours are fully opaque (0xC03020FF over 0x506070FF), so each pixel ends up as exactly one
// of them and the test sees placement alone, without blending.
constexpr uint32_t kSource = 0xC0302010u | 0xFF;

TEST_F(HostImageServices, ComposePlacesThePictureAndClipsIt) {
  struct Case {
    double x, y;
    int left, top, right, bottom;  // destination pixels covered, inclusive; right < left: none
  };
  // Positions are rounded to whole pixels: the 3 x 2 picture at 8.6, 2.4 lands on 9, 2, and the
  // ten-pixel width leaves only column 9 of it, on rows 2 and 3. At -1.6, 6.5 it lands on -2, 7,
  // leaving a single pixel. The last case lies far beyond the range of int, where converting the
  // position directly would be undefined.
  const std::vector<Case> cases = {
      {4, 3, 4, 3, 6, 4},    {0, 0, 0, 0, 2, 1},      {-2, -1, 0, 0, 0, 0},
      {9, 7, 9, 7, 9, 7},    {8.6, 2.4, 9, 2, 9, 3},  {-1.6, 6.5, 0, 7, 0, 7},
      {10, 0, 0, 0, -1, 0},  {-3, 0, 0, 0, -1, 0},    {0, -2, 0, 0, -1, 0},
      {1e12, -1e12, 0, 0, -1, 0}};
  Image* source = picture(3, 2, kImageYUVA, [](int, int) { return kSource; });
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    Image* dest = picture(10, 8, kImageYUVA, [](int, int) { return kDest; });
    ASSERT_EQ(fxComposeSP(source, dest, c.x, c.y, 255.0, kFxComposeNormal), 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        // Where nothing is covered, right is -1, so this is false for every pixel and the whole
        // destination must be unchanged.
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        EXPECT_EQ(words(dest)[y * 10 + x], inside ? kSource : kDest) << x << "," << y;
      }
    opFreeImage(dest);
  }
  // One source serves all the cases, so it must come through each of them unaltered.
  EXPECT_TRUE(std::all_of(words(source), words(source) + 6, [](uint32_t w) { return w == kSource; }));
  opFreeImage(source);
}

TEST_F(HostImageServices, ComposeBlendsBySourceAlphaAndOpacity) {
  struct Case {
    uint32_t source, dest;
    double opacity;
    uint32_t expected;
  };
  // Y 235 over Y 16 (chroma 128 both): half cover gives (235 a + 16 (255 - a)) / 255.
  const std::vector<Case> cases = {
      {0xEB8080FF, 0x108080FF, 255.0, 0xEB8080FF},  // opaque: the source
      {0xEB8080FF, 0x108080FF, 0.0, 0x108080FF},    // no opacity: the destination
      {0xEB808000, 0x108080FF, 255.0, 0x108080FF},  // transparent source
      {0xEB8080FF, 0x108080FF, 127.5, 0x7E8080FF},  // 128: (235*128 + 16*127) / 255 = 126
      {0xEB808080, 0x108080FF, 255.0, 0x7E8080FF},  // the same by the source's alpha
      {0xEB808080, 0x108080FF, 127.5, 0x478080FF},  // alpha 64: (235*64 + 16*191) / 255 = 71
      {0xEB808080, 0x10808000, 255.0, 0xEB808080},  // onto transparency: its own colour
      {0xEB808080, 0x10808080, 255.0, 0xA28080C0},  // 128 over 64 of 128: (235*128 + 16*64) / 192
      {0xEB8080FF, 0x108080FF, 300.0, 0xEB8080FF},  // opacity beyond 255 counts as 255
  };
  // Source alpha and opacity multiply into one cover: 128 * 128 / 255 gives 64. The destination
  // adds what the cover leaves: with both alphas at 128 that is 128 * 127 / 255 = 64, so the
  // result's alpha is 128 + 64 = 192 (0xC0). Colour is weighted by these shares and divided by
  // their sum, giving Y 162 (0xA2).
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.source << " over " << c.dest);
    Image* source = picture(2, 2, kImageYUVA, [&](int, int) { return c.source; });
    Image* dest = picture(2, 2, kImageYUVA, [&](int, int) { return c.dest; });
    ASSERT_EQ(fxComposeSP(source, dest, 0, 0, c.opacity, kFxComposeNormal), 0);
    EXPECT_EQ(words(dest)[3], c.expected) << std::hex << words(dest)[3];
    opFreeImage(source);
    opFreeImage(dest);
  }
}

TEST_F(HostImageServices, ComposeRefusesOtherTypesAndModes) {
  Image* picture1 = opAllocImage(4, 4, kImageYUVA, 0);
  Image* mask = opAllocImage(4, 4, kImageMask, 0);
  EXPECT_EQ(fxComposeSP(picture1, picture1, 0, 0, 255.0, 2), -1);
  EXPECT_EQ(fxComposeSP(mask, picture1, 0, 0, 255.0, kFxComposeNormal), -1);
  EXPECT_EQ(fxComposeSP(picture1, mask, 0, 0, 255.0, kFxComposeNormal), -1);
  EXPECT_EQ(fxComposeSP(nullptr, picture1, 0, 0, 255.0, kFxComposeNormal), -1);
  // NaN compares false with everything, so clipping comparisons alone would not reliably reject
  // it; it has to be refused like the other bad arguments.
  EXPECT_EQ(fxComposeSP(picture1, picture1, std::nan(""), 0, 255.0, kFxComposeNormal), -1);
  opFreeImage(picture1);
  opFreeImage(mask);
}

}  // namespace
