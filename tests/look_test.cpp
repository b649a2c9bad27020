// A layer's look: the box blur against a plain reference, the soft edge, and the
// shadow's mask, offset, colour and blur.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "core/session.h"
#include "host/gx.h"
#include "host/ug.h"
#include "look/look.h"
#include "support/test_home.h"

namespace {

using Plane = std::vector<uint8_t>;

// The blur as the rule reads, O(radius) per sample: every output the sum of the
// 2r + 1 samples around it, edges repeated, divided by 2r + 1; rows, then columns.
Plane referenceBlur(const Plane& in, int w, int h, int r) {
  const int n = 2 * r + 1;
  std::vector<int> rows(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sum = 0;
      for (int i = -r; i <= r; ++i) sum += in[y * w + std::clamp(x + i, 0, w - 1)];
      rows[y * w + x] = sum / n;
    }
  Plane out(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sum = 0;
      for (int i = -r; i <= r; ++i) sum += rows[std::clamp(y + i, 0, h - 1) * w + x];
      out[y * w + x] = static_cast<uint8_t>(sum / n);
    }
  return out;
}

// Byte `channel` of every pixel of a picture, as a packed plane.
Plane channelOf(const Image* picture, int channel) {
  const int bytes = picture->type == kImageMask ? 1 : 4;
  const auto* data = static_cast<const uint8_t*>(picture->data);
  Plane out(static_cast<size_t>(picture->width) * picture->height);
  for (size_t i = 0; i < out.size(); ++i) out[i] = data[i * bytes + channel];
  return out;
}

Image* randomPicture(int w, int h, int32_t type, std::mt19937* random) {
  Image* picture = opAllocImage(w, h, type, 0);
  auto* data = static_cast<uint8_t*>(picture->data);
  const size_t bytes = static_cast<size_t>(picture->lineStride) * h;
  for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<uint8_t>((*random)());
  return picture;
}

// Rows of runs, many as long as the window or longer, of 0, 255 or a random value;
// about half the rows repeat the row above, so columns have runs too.
Plane runPlane(int w, int h, int r, std::mt19937* random) {
  const int lengths[] = {1, 2 * r, 2 * r + 1, 2 * r + 2, 3 * r + 5, w};
  Plane out(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = out.data() + y * w;
    if (y > 0 && (*random)() % 2) {
      std::copy(row - w, row, row);
      continue;
    }
    for (int x = 0; x < w;) {
      const int length = std::min(w - x, std::max(1, lengths[(*random)() % 6]));
      const uint32_t pick = (*random)() % 3;
      const uint8_t value = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<uint8_t>((*random)());
      std::fill(row + x, row + x + length, value);
      x += length;
    }
  }
  return out;
}

// A picture whose every byte plane is a runPlane.
Image* runPicture(int w, int h, int32_t type, int r, std::mt19937* random) {
  Image* picture = opAllocImage(w, h, type, 0);
  const int bytes = type == kImageMask ? 1 : 4;
  for (int c = 0; c < bytes; ++c) {
    const Plane plane = runPlane(w, h, r, random);
    for (size_t i = 0; i < plane.size(); ++i) static_cast<uint8_t*>(picture->data)[i * bytes + c] = plane[i];
  }
  return picture;
}

Image* maskOf(int w, int h, const std::vector<uint8_t>& values) {
  Image* mask = opAllocImage(w, h, kImageMask, 0);
  std::memcpy(mask->data, values.data(), values.size());
  return mask;
}

uint8_t maskAt(const Image* mask, int x, int y) { return static_cast<const uint8_t*>(mask->data)[y * mask->width + x]; }
uint32_t wordAt(const Image* picture, int x, int y) {
  return static_cast<const uint32_t*>(picture->data)[y * picture->width + x];
}

// Every test starts from a fresh host and ends with as many live pictures as it began.
class Look : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    startImages = hostSession().liveImages;
  }
  void TearDown() override { EXPECT_EQ(hostSession().liveImages, startImages); }

  int64_t startImages = 0;
  Layer layer{};
};

TEST_F(Look, BoxBlurMatchesThePlainBlurExactly) {
  std::mt19937 random(7);
  std::vector<std::array<int, 3>> cases;  // width, height, radius
  for (const auto& size : {std::pair{1, 1}, {1, 9}, {7, 5}, {13, 3}, {31, 17}, {64, 1}, {90, 41}})
    for (int r : {0, 1, 2, 3, 8, 40}) cases.push_back({size.first, size.second, r});
  // Radii far beyond the picture, up to the largest the blur takes: window sums near
  // 255 x 2^20, where the division by the window must still be exact.
  for (int r : {1000, 32767, 524287}) cases.push_back({3, 2, r});
  // Noise, and runs of one value longer and shorter than the window.
  for (const auto& sizeAndRadius : cases)
    for (const bool runs : {false, true}) {
      const int w = sizeAndRadius[0], h = sizeAndRadius[1], r = sizeAndRadius[2];
      const auto make = [&](int32_t type) {
        return runs ? runPicture(w, h, type, r, &random) : randomPicture(w, h, type, &random);
      };
      const char* name = runs ? "runs" : "noise";
      // An 8-bit mask, and a YUVA picture blurred in its first three bytes only.
      Image* mask = make(kImageMask);
      const Plane maskWant = referenceBlur(channelOf(mask, 0), w, h, r);
      ASSERT_EQ(boxBlur(mask, 1, r), 0);
      EXPECT_EQ(channelOf(mask, 0), maskWant) << name << " " << w << "x" << h << " r " << r;
      opFreeImage(mask);

      Image* picture = make(kImageYUVA);
      Plane want[4];
      for (int c = 0; c < 4; ++c) want[c] = c < 3 ? referenceBlur(channelOf(picture, c), w, h, r) : channelOf(picture, c);
      ASSERT_EQ(boxBlur(picture, 3, r), 0);
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(channelOf(picture, c), want[c]) << name << " " << w << "x" << h << " r " << r << " byte " << c;
      opFreeImage(picture);
    }
}

TEST_F(Look, BoxBlurOfFlatAndNearlyFlatPictures) {
  // One value everywhere stays; one value everywhere but the last row still blurs.
  const int w = 9, h = 6, r = 2;
  for (const bool flatToTheEnd : {true, false}) {
    Plane values(w * h, 77);
    if (!flatToTheEnd) values[(h - 1) * w + 4] = 250;
    Image* mask = maskOf(w, h, values);
    ASSERT_EQ(boxBlur(mask, 1, r), 0);
    EXPECT_EQ(channelOf(mask, 0), referenceBlur(values, w, h, r)) << flatToTheEnd;
    EXPECT_EQ(channelOf(mask, 0) != values, !flatToTheEnd);
    opFreeImage(mask);
  }
  // In a YUVA picture alpha varies from the first row, V only in the last, U nowhere.
  std::mt19937 random(21);
  Image* picture = opAllocImage(w, h, kImageYUVA, 0);
  auto* words = static_cast<uint32_t*>(picture->data);
  for (int i = 0; i < w * h; ++i) words[i] = 0x10406000u | static_cast<uint8_t>(random());
  words[(h - 1) * w + 4] ^= 0x00000F00u;
  Plane want[4];
  for (int c = 0; c < 4; ++c) want[c] = c < 3 ? referenceBlur(channelOf(picture, c), w, h, r) : channelOf(picture, c);
  ASSERT_NE(want[1], channelOf(picture, 1));
  ASSERT_EQ(boxBlur(picture, 3, r), 0);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(channelOf(picture, c), want[c]) << "byte " << c;
  opFreeImage(picture);
}

TEST_F(Look, BoxBlurKernelsGiveTheSameRowsInPieces) {
  std::mt19937 random(11);
  const int w = 23, h = 19;
  for (int r : {1, 4, 30})
    for (const bool runs : {false, true}) {
      Image* whole = runs ? runPicture(w, h, kImageMask, r, &random) : randomPicture(w, h, kImageMask, &random);
      Image* pieces = opCloneImage(whole, 0);
      const Plane original = channelOf(whole, 0);
      std::vector<uint8_t> averages(w * h);
      std::vector<uint32_t> sums(w);
      const MaskView all = maskView(whole), split = maskView(pieces);
      boxBlurRows(all, averages.data(), r, {0, h});
      boxBlurColumns(averages.data(), all, r, sums.data(), {0, h});
      // The row pass from the untouched copy in two pieces, the column pass in three,
      // the lowest first.
      boxBlurRows(split, averages.data(), r, {0, 6});
      boxBlurRows(split, averages.data(), r, {6, h});
      for (const RowRange rows : {RowRange{6, h}, RowRange{0, 5}, RowRange{5, 6}})
        boxBlurColumns(averages.data(), split, r, sums.data(), rows);
      EXPECT_EQ(channelOf(pieces, 0), channelOf(whole, 0)) << "r " << r << (runs ? " runs" : " noise");
      EXPECT_EQ(channelOf(whole, 0), referenceBlur(original, w, h, r)) << "r " << r;
      opFreeImage(whole);
      opFreeImage(pieces);
    }
}

TEST_F(Look, BoxBlurRefusesBadArgumentsAndLeavesThePicture) {
  Image* mask = maskOf(3, 1, {0, 255, 0});
  const int errors = hostSession().errorsLogged;
  EXPECT_EQ(boxBlur(mask, 1, -1), -1);
  EXPECT_EQ(boxBlur(mask, 1, 524288), -1);  // past the exact division
  EXPECT_EQ(boxBlur(mask, 2, 1), -1);  // an 8-bit picture has one channel
  EXPECT_EQ(hostSession().errorsLogged, errors + 3);
  EXPECT_EQ(channelOf(mask, 0), (Plane{0, 255, 0}));
  opFreeImage(mask);
}

TEST_F(Look, SoftEdgeIsLimitedByTheSmallerSide) {
  const int cases[][4] = {
      // softEdge, width, height, limited
      {50, 60, 40, 18}, {18, 60, 40, 18}, {5, 60, 40, 5}, {0, 60, 40, 0},
      {-4, 60, 40, 0},  {10, 6, 7, 1},    {10, 5, 9, 0},
  };
  for (const auto& c : cases) {
    layer.softEdge = c[0];
    EXPECT_EQ(softEdgeLimit(&layer, c[1], c[2]), c[3]) << c[0] << " on " << c[1] << "x" << c[2];
  }
}

TEST_F(Look, SoftenedMaskIsTheShrunkMaskBlurredBackToSize) {
  std::mt19937 random(13);
  for (const bool ragged : {false, true}) {
    const int w = ragged ? 67 : 21, h = ragged ? 38 : 15, s = ragged ? 8 : 3;
    Image* mask = ragged ? runPicture(w, h, kImageMask, s, &random) : opAllocImage(w, h, kImageMask, 0);
    if (!ragged) gxSetImage(mask, 255, 0);
    Image* shrunk = nullptr;
    Image* soft = softenMask(mask, s, &shrunk);
    ASSERT_NE(soft, nullptr);
    ASSERT_NE(soft, mask);
    ASSERT_NE(shrunk, nullptr);
    ASSERT_EQ(shrunk->width, w - 2 * s);
    ASSERT_EQ(shrunk->height, h - 2 * s);
    // The shrunk mask in a zeroed picture of the full size at (s, s), blurred with radius s.
    Plane placed(w * h, 0);
    for (int y = 0; y < shrunk->height; ++y)
      for (int x = 0; x < shrunk->width; ++x) placed[(y + s) * w + x + s] = maskAt(shrunk, x, y);
    EXPECT_EQ(channelOf(soft, 0), referenceBlur(placed, w, h, s)) << ragged;
    if (!ragged) {
      EXPECT_EQ(channelOf(shrunk, 0), Plane(shrunk->width * shrunk->height, 255));
      // The middle stays whole and the rim ramps up over 2s + 1 pixels from the edge.
      EXPECT_EQ(maskAt(soft, w / 2, h / 2), 255);
      for (int x = 0; x < 2 * s; ++x) EXPECT_LT(maskAt(soft, x, h / 2), maskAt(soft, x + 1, h / 2)) << x;
      EXPECT_EQ(maskAt(soft, 2 * s, h / 2), 255);
    }
    for (Image* p : {mask, soft, shrunk}) opFreeImage(p);
  }
}

TEST_F(Look, WithoutASoftEdgeTheMaskStaysAndTheShadowGetsACopy) {
  Image* mask = maskOf(4, 2, {0, 10, 200, 255, 255, 255, 0, 7});
  Image* shrunk = nullptr;
  EXPECT_EQ(softenMask(mask, 0, &shrunk), mask);
  ASSERT_NE(shrunk, nullptr);
  EXPECT_NE(shrunk, mask);
  EXPECT_EQ(channelOf(shrunk, 0), channelOf(mask, 0));
  opFreeImage(shrunk);
  opFreeImage(mask);
}

TEST_F(Look, ShadowOffsetsPointInTheEightDirections) {
  layer.shadowDistance = 10;  // 40 frame pixels
  const int cases[][3] = {
      // direction, x and y steps (0 and 9 fall back to up-left)
      {1, 0, -1}, {2, 1, -1}, {3, 1, 0},  {4, 1, 1},   {5, 0, 1},
      {6, -1, 1}, {7, -1, 0}, {8, -1, -1}, {0, -1, -1}, {9, -1, -1},
  };
  for (const auto& c : cases) {
    layer.shadowDirection = c[0];
    // At full size 40 stays 40; divisors 3 and 2.5 give 13 -> 14 and 16.
    const ShadowOffset full = shadowOffset(&layer, 1.0, 1.0);
    const ShadowOffset scaled = shadowOffset(&layer, 3.0, 2.5);
    EXPECT_EQ(full.x, 40 * c[1]) << c[0];
    EXPECT_EQ(full.y, 40 * c[2]) << c[0];
    EXPECT_EQ(scaled.x, 14 * c[1]) << c[0];
    EXPECT_EQ(scaled.y, 16 * c[2]) << c[0];
  }
}

TEST_F(Look, ShadowStrengthFollowsOpacityOnlyWhenAsked) {
  EXPECT_EQ(shadowStrength(&layer, 90), 255);
  layer.shadowFollowsOpacity = 1;
  EXPECT_EQ(shadowStrength(&layer, 90), 90);
  layer.shadowFollowsOpacity = 2;  // a flag counts only as 1
  EXPECT_EQ(shadowStrength(&layer, 90), 255);
}

TEST_F(Look, ShadowMaskFromTheShapeOrTheLuma) {
  // A 6 x 4 masked picture whose luma is 10 x column + row, a 4 x 2 shrunk mask with
  // a hole, and a 6 x 4 ring around it.
  Image* picture = opAllocImage(6, 4, kImageYUVA, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) static_cast<uint32_t*>(picture->data)[y * 6 + x] = uint32_t(10 * x + y + 100) << 24 | 0x008080FFu;
  Image* shrunk = maskOf(4, 2, {255, 255, 0, 255, 100, 255, 255, 255});
  Image* ring = maskOf(6, 4, {255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 255,
                              255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255});
  const int k = 128;
  auto luma = [](int x, int y) { return (10 * x + y + 100) * 128 / 255; };

  // No screen blend: the shrunk mask scaled by k, ring or not.
  Image* plain = shadowMask(&layer, picture, ring, shrunk, k);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(channelOf(plain, 0), (Plane{128, 128, 0, 128, 50, 128, 128, 128}));

  // Screen blend with a ring: the ring scaled by k, and the luma where the shrunk
  // mask, centred at (1, 1), is set.
  layer.screenBlend = 1;
  Image* ringed = shadowMask(&layer, picture, ring, shrunk, k);
  ASSERT_NE(ringed, nullptr);
  ASSERT_EQ(ringed->width, 6);
  EXPECT_EQ(maskAt(ringed, 0, 0), 128);
  EXPECT_EQ(maskAt(ringed, 1, 1), luma(1, 1));
  EXPECT_EQ(maskAt(ringed, 3, 1), 0);  // the hole keeps the ring's 0
  EXPECT_EQ(maskAt(ringed, 4, 2), luma(4, 2));
  EXPECT_EQ(maskAt(ringed, 5, 3), 128);

  // Screen blend without a ring: the shrunk mask's size, the luma of the picture
  // centred on it where the mask is set, 0 elsewhere.
  Image* bare = shadowMask(&layer, picture, nullptr, shrunk, k);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(channelOf(bare, 0), (Plane{uint8_t(luma(1, 1)), uint8_t(luma(2, 1)), 0, uint8_t(luma(4, 1)),
                                       uint8_t(luma(1, 2)), uint8_t(luma(2, 2)), uint8_t(luma(3, 2)),
                                       uint8_t(luma(4, 2))}));
  for (Image* p : {picture, shrunk, ring, plain, ringed, bare}) opFreeImage(p);
}

TEST_F(Look, ShadowStrengthOf40OrLessIsTransparent) {
  const uint32_t colour = withAlpha(ugRGB2YUV(0x204060FF), 200);
  Image* strengths = maskOf(5, 1, {0, 40, 41, 128, 255});
  Image* shadow = colouriseShadow(strengths, colour);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(wordAt(shadow, 0, 0), kTransparentBlack);
  EXPECT_EQ(wordAt(shadow, 1, 0), kTransparentBlack);
  EXPECT_EQ(wordAt(shadow, 2, 0), withAlpha(colour, 200 * 41 / 255));
  EXPECT_EQ(wordAt(shadow, 3, 0), withAlpha(colour, 200 * 128 / 255));
  EXPECT_EQ(wordAt(shadow, 4, 0), colour);
  opFreeImage(strengths);
  opFreeImage(shadow);
}

TEST_F(Look, ShadowColourAndStrengthScaleOverEveryByte) {
  // Every strength once, then runs of 0, 255 and values either side of 40, at odd
  // offsets, as a rotated shape has them.
  std::mt19937 random(3);
  const int w = 256;
  Plane values(w * 3);
  for (int x = 0; x < w; ++x) values[x] = static_cast<uint8_t>(x);
  for (int x = 0; x < w; ++x) values[w + x] = x < 37 ? 0 : x < 101 ? 255 : x < 140 ? 40 : x < 150 ? 41 : x % 5 ? 0 : 255;
  for (int x = 0; x < w; ++x) values[2 * w + x] = static_cast<uint8_t>(random());
  for (const uint32_t alpha : {0u, 1u, 160u, 255u}) {
    const uint32_t colour = withAlpha(ugRGB2YUV(0x336699FF), alpha);
    Image* strengths = maskOf(w, 3, values);
    Image* shadow = colouriseShadow(strengths, colour);
    ASSERT_NE(shadow, nullptr);
    for (int i = 0; i < w * 3; ++i) {
      const uint32_t want = values[i] > 40 ? withAlpha(colour, alpha * values[i] / 255) : kTransparentBlack;
      ASSERT_EQ(wordAt(shadow, i % w, i / w), want) << "alpha " << alpha << " strength " << int(values[i]) << " at " << i;
    }
    opFreeImage(strengths);
    opFreeImage(shadow);
  }
  // Without a screen blend the strength mask is the shrunk mask scaled by k.
  for (const int k : {0, 1, 128, 254, 255}) {
    Image* shrunk = maskOf(w, 3, values);
    Image* strengths = shadowMask(&layer, nullptr, nullptr, shrunk, k);
    ASSERT_NE(strengths, nullptr);
    for (int i = 0; i < w * 3; ++i)
      ASSERT_EQ(maskAt(strengths, i % w, i / w), values[i] * k / 255) << "k " << k << " value " << int(values[i]);
    opFreeImage(shrunk);
    opFreeImage(strengths);
  }
}

TEST_F(Look, BlurredShadowGrowsBy2rAndBlursOnlyItsAlpha) {
  const uint32_t colour = withAlpha(ugRGB2YUV(0x336699FF), 180);
  std::vector<uint8_t> strengths(9 * 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) strengths[y * 9 + x] = uint8_t(x == 0 || y == 6 ? 0 : 30 * x + y);
  Image* mask = maskOf(9, 7, strengths);
  Image* shadow = colouriseShadow(mask, colour);
  opFreeImage(mask);

  EXPECT_EQ(blurShadow(shadow, 0, colour), shadow);  // no blur: the same picture
  const int r = 3;
  Plane alpha((9 + 4 * r) * (7 + 4 * r), 0);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) alpha[(y + 2 * r) * (9 + 4 * r) + x + 2 * r] = alphaOf(wordAt(shadow, x, y));
  Image* blurred = blurShadow(shadow, r, colour);  // frees the shadow
  ASSERT_EQ(blurred->width, 9 + 4 * r);
  ASSERT_EQ(blurred->height, 7 + 4 * r);
  EXPECT_EQ(channelOf(blurred, 0), referenceBlur(alpha, 9 + 4 * r, 7 + 4 * r, r));
  for (int c = 1; c < 4; ++c) EXPECT_EQ(channelOf(blurred, c), Plane(alpha.size(), uint8_t(colour >> (8 * c)))) << c;
  opFreeImage(blurred);
}

TEST_F(Look, BlurredShadowSpreadsAnyPictureOverTheClearColour) {
  // Shadows not made by colouriseShadow: V and U varying, and one of the colour but
  // for the luma of one pixel, which is not blurred but must be kept.
  std::mt19937 random(9);
  const int w = 23, h = 14, r = 2, cw = w + 4 * r, ch = h + 4 * r;
  const uint32_t colour = withAlpha(ugRGB2YUV(0x336699FF), 180);
  for (const bool oneLuma : {false, true}) {
    Image* shadow = runPicture(w, h, kImageYUVA, r, &random);
    if (oneLuma) {
      auto* words = static_cast<uint32_t*>(shadow->data);
      for (int i = 0; i < w * h; ++i) words[i] = withAlpha(colour, alphaOf(words[i]));
      words[7 * w + 5] = withAlpha(colour ^ 0x40000000u, 90);
    }
    std::vector<uint32_t> canvas(cw * ch, withAlpha(colour, 0));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (alphaOf(wordAt(shadow, x, y))) canvas[(y + 2 * r) * cw + x + 2 * r] = wordAt(shadow, x, y);
    Plane want[4];
    for (int c = 0; c < 4; ++c) {
      Plane plane(canvas.size());
      for (size_t i = 0; i < canvas.size(); ++i) plane[i] = static_cast<uint8_t>(canvas[i] >> (8 * c));
      want[c] = c < 3 ? referenceBlur(plane, cw, ch, r) : plane;
    }
    Image* blurred = blurShadow(shadow, r, colour);
    ASSERT_EQ(blurred->width, cw);
    ASSERT_EQ(blurred->height, ch);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(channelOf(blurred, c), want[c]) << c << (oneLuma ? " one luma" : " runs");
    opFreeImage(blurred);
  }
}

}  // namespace
