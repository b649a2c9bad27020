// Cutting the crop out of a source and scaling it to the layer's size: crops drawn for
// a larger picture shrink by its ratio, rectangles are clipped to the source, faint
// alpha is cleared, and the source is always freed.
#include <gtest/gtest.h>

#include "core/session.h"
#include "geometry/crop_scale.h"
#include "support/test_home.h"

namespace {

// Every pixel says where it was: luma x, blue difference y, opaque.
Image* numbered(int w, int h) {
  Image* p = opAllocImage(w, h, kImageYUVA, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<uint32_t*>(p->data)[y * w + x] = static_cast<uint32_t>(x) << 24 | static_cast<uint32_t>(y) << 16 | 0x80FF;
  return p;
}
uint32_t at(const Image* p, int x, int y) { return static_cast<const uint32_t*>(p->data)[y * p->width + x]; }

LayerState cropped(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  LayerState s{};
  s.cropLeft = left, s.cropTop = top, s.cropRight = right, s.cropBottom = bottom;
  return s;
}

class CropScale : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    startImages = hostSession().liveImages;
  }
  void TearDown() override { EXPECT_EQ(hostSession().liveImages, startImages); }
  int64_t startImages = 0;
};

TEST_F(CropScale, CropsAreShrunkByTheirRatioAndClipped) {
  struct Case {
    LayerState state;
    int left, top, width, height;  // the rectangle of the 40 x 20 source that results
  };
  const Case cases[] = {
      {cropped(-1, -1, -1, -1), 0, 0, 40, 20},
      {cropped(3, 2, 12, 9), 3, 2, 10, 8},
      {cropped(-5, -3, 9, 6), 0, 0, 10, 7},      // clipped at the top-left
      {cropped(50, 10, 79, 29), 25, 5, 15, 10},  // right 79 of 40: all divided by 1.975
      {cropped(4, 30, 20, 59), 1, 10, 6, 10},    // bottom 59 of 20: all divided by 2.95
  };
  for (const Case& c : cases) {
    // At the rectangle's own size the scaling copies, so every pixel can be traced.
    Image* result = cropAndScale(numbered(40, 20), c.state, c.width, c.height);
    ASSERT_NE(result, nullptr);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(at(result, x, y), static_cast<uint32_t>(c.left + x) << 24 | static_cast<uint32_t>(c.top + y) << 16 | 0x80FF)
            << "crop " << c.state.cropLeft << "," << c.state.cropTop << " pixel " << x << "," << y;
    opFreeImage(result);
  }
}

TEST_F(CropScale, ScaledToTheLayersSizeWithFaintAlphaCleared) {
  Image* source = numbered(40, 20);
  static_cast<uint32_t*>(source->data)[0] = 0x11223309u;
  static_cast<uint32_t*>(source->data)[1] = 0x1122330Au;
  Image* same = cropAndScale(source, cropped(-1, -1, -1, -1), 40, 20);
  EXPECT_EQ(at(same, 0, 0), 0x11223300u);  // alpha 9 cleared, colour kept
  EXPECT_EQ(at(same, 1, 0), 0x1122330Au);  // alpha 10 kept
  opFreeImage(same);
  Image* small = cropAndScale(numbered(40, 20), cropped(10, 0, 29, 19), 8, 6);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->width, 8);
  EXPECT_EQ(small->height, 6);
  // The crop's columns 10 to 29 and rows 0 to 19 were taken: result pixel (i, j)
  // samples around source point (10 + 2.5 i + 0.75, 3.33 j + 1.17), the centre of its
  // share of the crop, and the numbered source gives that point back within rounding.
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 8; ++i) {
      const uint32_t w = at(small, i, j);
      EXPECT_NEAR(static_cast<double>(w >> 24), 10 + 2.5 * i + 0.75, 1.0) << "pixel " << i << "," << j;
      EXPECT_NEAR(static_cast<double>((w >> 16) & 0xFF), 20.0 / 6 * j + 20.0 / 12 - 0.5, 1.0) << "pixel " << i << "," << j;
    }
  opFreeImage(small);
}

TEST_F(CropScale, ACropOutsideTheSourceFailsAndStillFreesIt) {
  const int errors = hostSession().errorsLogged;
  EXPECT_EQ(cropAndScale(numbered(40, 20), cropped(30, 5, 20, 10), 10, 10), nullptr);
  EXPECT_EQ(cropAndScale(numbered(40, 20), cropped(-10, -10, -5, -5), 10, 10), nullptr);
  EXPECT_EQ(hostSession().errorsLogged, errors + 2);
}

}  // namespace
