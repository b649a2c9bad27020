// Turning pictures: the result sizes, the rounded pi, the transparent rim, and every
// row kernel against a plain transcription of the rule on random pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core/session.h"
#include "geometry/rotate.h"
#include "support/test_home.h"

namespace {

// The expected picture, one 32-bit word per pixel, row after row without padding. Mask and 16-bit
// pictures are widened to the same form, so one vector comparison serves the three types.
struct Plain {
  int width = 0, height = 0;
  std::vector<uint32_t> words;
};

// The rule as written, pixel by pixel, with nothing skipped or hoisted. Colour is
// weighted over neighbours inside the source with non-zero alpha, alpha over all four
// when all four are inside; type 8 and 16 pictures take the value they fall on.
Plain plainRotate(const std::vector<uint32_t>& source, int w, int h, double ps, double po, double cx,
                  double cy, double angle, bool bilinear) {
  // Sizes and pixels are compared exactly, and a slightly different pi could push a value across a
  // ceil or floor boundary.
  const double theta = angle / 180 * 3.141592654;
  // Half the width in square pixels, cut to a whole number before halving: 41 pixels at aspect
  // 1.422 are 28.83, so 28, and the half is 14. The height takes no correction.
  const double hx = 0.5 * static_cast<int>(w / ps);
  const double hy = 0.5 * h;
  const double c = std::cos(theta), s = std::sin(theta);
  // Starting from zero is right because the four corners lie symmetrically around the origin, so
  // each minimum is at most 0 and each maximum at least 0.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int a = -1; a <= 1; a += 2)
    for (int b = -1; b <= 1; b += 2) {
      const double x = a * hx * c + b * hy * s;
      const double y = -a * hx * s + b * hy * c;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  Plain out;
  // The extent plus 3 is ceiled, then cut down to a multiple of 4. A single pixel at 30 degrees
  // has an extent of 1.37, which gives 4.37, then 5, then 4.
  out.width = static_cast<int>(std::ceil(maxX - minX + 3)) / 4 * 4;
  out.height = static_cast<int>(std::ceil(maxY - minY + 3)) / 4 * 4;
  out.words.assign(static_cast<size_t>(out.width) * out.height, 0);
  // Centres the source in the result and can be negative: 100 x 60 turned by 90 degrees becomes 64
  // x 104, so dx is -18 and dy is 22.
  const int dx = (out.width - w) / 2, dy = (out.height - h) / 2;
  const auto at = [&](int x, int y) { return source[static_cast<size_t>(y) * w + x]; };
  const auto inside = [&](int x, int y) { return x >= 0 && x < w && y >= 0 && y < h; };
  for (int i = 0; i < out.height; ++i)
    for (int j = 0; j < out.width; ++j) {
      // Goes backwards, from a result pixel to the source point it shows. The horizontal distance
      // is divided by the result's aspect to get square pixels, turned, then multiplied by the
      // source's aspect. Vertical distances are not scaled.
      const double xr = (j - cx - dx) / po;
      const double yr = i - cy - dy;
      const double X = (xr * c + yr * s) * ps + cx;
      const double Y = yr * c - xr * s + cy;
      // A plain cast would turn -0.5 into 0 and hide that the point lies left of the source; floor
      // gives -1.
      const int l = static_cast<int>(std::floor(X)), k = static_cast<int>(std::floor(Y));
      uint32_t& result = out.words[static_cast<size_t>(i) * out.width + j];
      if (!bilinear) {
        result = inside(l, k) ? at(l, k) : 0;
        continue;
      }
      // Column -1 and row -1 are let through because their right or lower neighbours can still be
      // inside. Past these limits none of the four neighbours is, and the word is luma 16, neutral
      // colour and alpha 0.
      if (l < -1 || l >= w || k < -1 || k >= h) {
        result = 0x10808000;
        continue;
      }
      const double fx = X - l, fy = Y - k;
      // Upper left, upper right, lower left, lower right, the order of px and py. With fx 0.25 and
      // fy 0.5 the weights are 0.375, 0.125, 0.375 and 0.125, which add up to 1.
      const double weight[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      const int px[4] = {l, l + 1, l, l + 1}, py[4] = {k, k, k + 1, k + 1};
      double S = 0, sy = 0, su = 0, sv = 0, sa = 0;
      for (int q = 0; q < 4; ++q) {
        const uint32_t p = inside(px[q], py[q]) ? at(px[q], py[q]) : 0;
        // A neighbour outside the source or with alpha 0 gets no colour weight, so its colour
        // cannot bleed into the result. Alpha below keeps the full weight.
        const double wc = inside(px[q], py[q]) && (p & 0xFF) != 0 ? weight[q] : 0.0;
        S += wc;
        sy += wc * static_cast<int>(p >> 24);
        su += wc * (static_cast<int>((p >> 16) & 0xFF) - 128);
        sv += wc * (static_cast<int>((p >> 8) & 0xFF) - 128);
        sa += weight[q] * static_cast<int>(p & 0xFF);
      }
      // Brings the colour back to full strength when neighbours were left out: one opaque
      // neighbour of luma 200 and weight 0.5 sums to 100, and 100 / 0.5 is 200. With S at 0 the
      // sums stay 0 and the word becomes 0x00808000, not the 0x10808000 used beyond the edge.
      if (S != 0) sy /= S, su /= S, sv /= S;
      // On the rim the colour is still worked out, but alpha is forced to 0.
      const bool all = l >= 0 && l < w - 1 && k >= 0 && k < h - 1;
      result = static_cast<uint32_t>(static_cast<int>(sy)) << 24 |
               static_cast<uint32_t>(static_cast<int>(su + 128)) << 16 |
               static_cast<uint32_t>(static_cast<int>(sv + 128)) << 8 |
               (all ? static_cast<uint32_t>(static_cast<int>(sa)) : 0u);
    }
  return out;
}

// Also supplies the test name suffix, where GoogleTest accepts only letters, digits and
// underscores.
const char* kernelName(RotateKernel kernel) {
  switch (kernel) {
    case RotateKernel::kAvx2: return "Avx2";
    case RotateKernel::kAvx512: return "Avx512";
    default: return "Portable";
  }
}

class Rotate : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    startImages = hostSession().liveImages;
  }
  void TearDown() override { EXPECT_EQ(hostSession().liveImages, startImages); }

  // A picture of random words (a third of them with alpha 0, a third opaque) or bytes.
  Image* randomPicture(int w, int h, int32_t type, uint16_t aspect) {
    Image* p = opAllocImage(w, h, type, 0);
    p->pixelAspect = aspect;
    for (int i = 0; i < w * h; ++i) {
      const uint32_t r = static_cast<uint32_t>(rng());
      if (type == kImageYUVA) {
        // The last third takes its alpha from the second byte of r, so partly transparent pixels
        // occur too. The colour comes from a separate draw.
        const uint32_t alpha = r % 3 == 0 ? 0 : (r % 3 == 1 ? 255 : (r >> 8) & 0xFF);
        static_cast<uint32_t*>(p->data)[i] = (static_cast<uint32_t>(rng()) & ~0xFFu) | alpha;
      } else if (type == kImageMask) {
        static_cast<uint8_t*>(p->data)[i] = static_cast<uint8_t>(r);
      } else {
        static_cast<uint16_t*>(p->data)[i] = static_cast<uint16_t>(r);
      }
    }
    return p;
  }
  static std::vector<uint32_t> wordsOf(const Image* p) {
    std::vector<uint32_t> v(static_cast<size_t>(p->width) * p->height);
    for (size_t i = 0; i < v.size(); ++i) {
      if (p->type == kImageYUVA) v[i] = static_cast<const uint32_t*>(p->data)[i];
      else if (p->type == kImageMask) v[i] = static_cast<const uint8_t*>(p->data)[i];
      else v[i] = static_cast<const uint16_t*>(p->data)[i];
    }
    return v;
  }

  // An opaque picture of random colours in which about one pixel in holeEvery (none
  // for 0) has alpha 0 or a random partial alpha.
  Image* opaquePicture(int w, int h, int holeEvery) {
    Image* p = opAllocImage(w, h, kImageYUVA, 0);
    p->pixelAspect = 1000;
    for (int i = 0; i < w * h; ++i) {
      const uint32_t colour = static_cast<uint32_t>(rng()) & ~0xFFu;
      uint32_t alpha = 0xFF;
      if (holeEvery != 0 && rng() % holeEvery == 0) alpha = rng() % 2 == 0 ? 0 : static_cast<uint32_t>(rng() % 255);
      static_cast<uint32_t*>(p->data)[i] = colour | alpha;
    }
    return p;
  }

  static PlaneView<uint16_t> wordPlane(const Image* p) {
    return {static_cast<uint16_t*>(p->data), p->width, p->height};
  }

  // The source turned by angle about its middle, by the picture rotation and by the
  // rows of the given kernel, is the plain rule's result.
  static void expectThePlainRule(Image* source, double angle, uint16_t resultAspect, RotateKernel kernel) {
    hostSession().format.pixelAspect = resultAspect;  // the aspect new pictures get
    const int w = source->width, h = source->height;
    const int32_t type = source->type;
    const double cx = 0.5 * w, cy = 0.5 * h;
    const Plain want = plainRotate(wordsOf(source), w, h, source->pixelAspect / 1000.0, resultAspect / 1000.0, cx,
                                   cy, angle, type == kImageYUVA);
    Image* turned = rotateImage(source, cx, cy, angle);
    ASSERT_NE(turned, nullptr);
    ASSERT_NE(turned, source);
    EXPECT_EQ(turned->type, type);
    ASSERT_EQ(turned->width, want.width);
    ASSERT_EQ(turned->height, want.height);
    EXPECT_EQ(wordsOf(turned), want.words);
    const double theta = rotationRadians(angle);
    const RotationMap map{std::cos(theta), std::sin(theta), source->pixelAspect / 1000.0, resultAspect / 1000.0,
                          cx, cy, (want.width - w) / 2, (want.height - h) / 2};
    const RowRange rows{0, want.height};
    std::memset(turned->data, 0x5A, static_cast<size_t>(turned->lineStride) * want.height);
    if (type == kImageYUVA) rotateWordRows(yuvaView(source), yuvaView(turned), map, rows, kernel);
    else if (type == kImageMask) rotateNearestRows(maskView(source), maskView(turned), map, rows, kernel);
    else rotateNearestRows(wordPlane(source), wordPlane(turned), map, rows, kernel);
    EXPECT_EQ(wordsOf(turned), want.words) << "kernel " << kernelName(kernel);
    opFreeImage(turned);
  }

  int64_t startImages = 0;
  // The fixed seed and GoogleTest's new fixture object for each test give every kernel the same
  // sequence of pictures.
  std::mt19937 rng{20251218};
};

// Each kernel, one test apiece, so that a kernel this processor cannot run shows as
// skipped.
class RotateKernels : public Rotate, public ::testing::WithParamInterface<RotateKernel> {};

// The kernel gives the plain rule's values on odd and tiny sizes, quarter turns, and
// pixels that are not square, as does the picture rotation with the fastest one.
TEST_P(RotateKernels, MatchThePlainRuleExactly) {
  const RotateKernel kernel = GetParam();
  if (kernel > fastestRotateKernel())
    GTEST_SKIP() << "the " << kernelName(kernel) << " kernel: this processor lacks its instructions";
  struct Case {
    int w, h;
    double angle;
    uint16_t sourceAspect, resultAspect;
  };
  const Case cases[] = {
      {37, 23, 45.0, 1000, 1000},  {101, 61, 90.0, 1000, 1000}, {1, 1, 30.0, 1000, 1000},
      {2, 3, 180.0, 1000, 1000},   {63, 17, 137.3, 1000, 1000}, {29, 41, 270.0, 1000, 1000},
      {45, 33, 359.5, 1000, 1000}, {31, 19, -30.0, 1000, 1000}, {57, 39, 0.001, 1000, 1000},
      {41, 27, 12.345, 1422, 1000}, {35, 21, 77.0, 1000, 900},  {33, 25, 201.0, 1067, 1185},
      {641, 361, 33.3, 1000, 1000}, {3, 1, 90.0, 1000, 1000},   {1, 5, 45.0, 1000, 1000},
      {5, 2, 63.0, 1422, 900},      {19, 13, 90.0, 1185, 1000}, {23, 9, 90.0, 1000, 889},
  };
  for (const Case& c : cases) {
    for (const int32_t type : {kImageYUVA, kImageMask, kImageWord}) {
      SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.angle << " type " << type);
      Image* source = randomPicture(c.w, c.h, type, c.sourceAspect);
      expectThePlainRule(source, c.angle, c.resultAspect, kernel);
      opFreeImage(source);
    }
  }
}

// Opaque pictures, whole or with a few holes of alpha 0 or partial alpha, where lane
// groups of opaque neighbours meet groups with one neighbour that is not.
TEST_P(RotateKernels, MatchThePlainRuleOnOpaquePictures) {
  const RotateKernel kernel = GetParam();
  if (kernel > fastestRotateKernel())
    GTEST_SKIP() << "the " << kernelName(kernel) << " kernel: this processor lacks its instructions";
  struct Case {
    int w, h;
    double angle;
    int holeEvery;  // about one pixel in this many is not opaque; 0 for none
  };
  const Case cases[] = {
      {200, 120, 45.0, 0},  {200, 120, 10.0, 0},   {161, 97, 90.0, 0},   {200, 120, 45.0, 1000},
      {200, 120, 33.3, 97}, {161, 97, 90.0, 211},  {97, 61, 167.0, 13},  {640, 360, 80.0, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.angle << " holes " << c.holeEvery);
    Image* source = opaquePicture(c.w, c.h, c.holeEvery);
    expectThePlainRule(source, c.angle, 1000, kernel);
    opFreeImage(source);
  }
}

// The prefix is left empty, so a test is told apart by its kernel name alone, as in
// MatchThePlainRuleExactly/Avx2.
INSTANTIATE_TEST_SUITE_P(, RotateKernels,
                         ::testing::Values(RotateKernel::kPortable, RotateKernel::kAvx2, RotateKernel::kAvx512),
                         [](const ::testing::TestParamInfo<RotateKernel>& kernel) { return kernelName(kernel.param); });

TEST_F(Rotate, ResultSizesFollowTheRoundedPi) {
  struct Case {
    int w, h;
    double angle;
    int wantWidth, wantHeight;
  };
  // 45 degrees: an extent of 113.14 plus 3, ceiled to 117, down to 116. 90 and 180
  // degrees: the rounded pi leaves sin or cos a hair from zero, so 63 and 103 ceil to
  // 64 and 104.
  const Case cases[] = {{100, 60, 45.0, 116, 116}, {100, 60, 90.0, 64, 104}, {100, 60, 180.0, 104, 64}};
  for (const Case& c : cases) {
    Image* source = opAllocImage(c.w, c.h, kImageYUVA, 0);
    Image* turned = rotateImage(source, 0.5 * c.w, 0.5 * c.h, c.angle);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->width, c.wantWidth) << c.angle;
    EXPECT_EQ(turned->height, c.wantHeight) << c.angle;
    opFreeImage(turned);
    opFreeImage(source);
  }
}

TEST_F(Rotate, AngleZeroHandsBackThePictureUntouched) {
  Image* source = randomPicture(9, 7, kImageYUVA, 1000);
  const std::vector<uint32_t> before = wordsOf(source);
  // The same pointer comes back, so there is one picture to free, and the live count below
  // confirms that no copy was made.
  EXPECT_EQ(rotateImage(source, 4.5, 3.5, 0.0), source);
  EXPECT_EQ(wordsOf(source), before);
  EXPECT_EQ(hostSession().liveImages, startImages + 1);
  opFreeImage(source);
}

// An opaque picture keeps its alpha inside, loses it on the band of samples that reach
// past its edge, and is transparent black beyond.
TEST_F(Rotate, TurnedPicturesHaveAOnePixelTransparentRim) {
  const int w = 40, h = 30;
  Image* source = opAllocImage(w, h, kImageYUVA, 0);
  for (int i = 0; i < w * h; ++i) static_cast<uint32_t*>(source->data)[i] = 0x80604AFFu;
  Image* turned = rotateImage(source, 0.5 * w, 0.5 * h, 30.0);
  ASSERT_NE(turned, nullptr);
  const double theta = rotationRadians(30.0);
  const RotationMap map{std::cos(theta), std::sin(theta), 1.0, 1.0, 0.5 * w, 0.5 * h,
                        (turned->width - w) / 2, (turned->height - h) / 2};
  int band = 0, opaque = 0;
  for (int i = 0; i < turned->height; ++i)
    for (int j = 0; j < turned->width; ++j) {
      double x, y;
      // Sorts each result pixel by the source point it samples: beyond reach of the source, on the
      // rim where a neighbour is missing, or with all four neighbours inside.
      samplePoint(map, j, i, &x, &y);
      const int l = static_cast<int>(std::floor(x)), k = static_cast<int>(std::floor(y));
      const uint32_t p = static_cast<const uint32_t*>(turned->data)[i * turned->width + j];
      if (l < -1 || l >= w || k < -1 || k >= h) {
        EXPECT_EQ(p, kTransparentBlack) << j << "," << i;
      } else if (l == -1 || l == w - 1 || k == -1 || k == h - 1) {
        ++band;
        EXPECT_EQ(p & 0xFF, 0u) << j << "," << i;
      } else {
        ++opaque;
        // The weights can add up to a hair less than 1, and the cast then turns 254.99 into 254.
        EXPECT_GE(p & 0xFF, 254u) << j << "," << i;
      }
    }
  // The rim covers 41 x 31 - 39 x 29 = 140 source pixels, which is 2 * (40 + 30).
  EXPECT_GE(band, 2 * (w + h));
  // The inner region is 39 x 29 = 1131 source pixels, and the limit works out at 957, which leaves
  // room for how the grid falls.
  EXPECT_GT(opaque, (w - 2) * (h - 2) * 9 / 10);
  opFreeImage(turned);
  opFreeImage(source);
}

TEST_F(Rotate, KernelRowRangesComposeToTheWholePicture) {
  Image* source = randomPicture(53, 29, kImageYUVA, 1000);
  Image* whole = rotateImage(source, 26.5, 14.5, 63.0);
  ASSERT_NE(whole, nullptr);
  const double theta = rotationRadians(63.0);
  const RotationMap map{std::cos(theta), std::sin(theta), 1.0, 1.0, 26.5, 14.5,
                        (whole->width - 53) / 2, (whole->height - 29) / 2};
  Image* pieces = opAllocImage(whole->width, whole->height, kImageYUVA, 0);
  const int half = whole->height / 2;
  // The lower half is drawn first, so a kernel that depended on earlier rows having been done
  // would differ from the whole picture. The end of a range is not included, so row half is drawn
  // once.
  rotateWordRows(yuvaView(source), yuvaView(pieces), map, {half, whole->height});
  rotateWordRows(yuvaView(source), yuvaView(pieces), map, {0, half});
  EXPECT_EQ(wordsOf(pieces), wordsOf(whole));
  opFreeImage(pieces);
  opFreeImage(whole);
  opFreeImage(source);
}

}  // namespace
