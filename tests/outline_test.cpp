// Dashed outlines and rotated boxes.
#include <gtest/gtest.h>

#include <vector>

#include "core/session.h"
#include "host/gx.h"
#include "host/ug.h"
#include "render/outline.h"
#include "support/test_home.h"

namespace {

class Outline : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    setOverlayMetrics(&testState.overlay, 1920);
    picture = opAllocImage(64, 16, kImageYUVA, 0);
    gxSetImage(picture, 0, 0);
  }
  void TearDown() override {
    opFreeImage(picture);
    EXPECT_EQ(hostSession().liveImages, 0);
  }
  uint32_t at(int x, int y) const { return static_cast<uint32_t*>(picture->data)[y * picture->width + x]; }

  Image* picture = nullptr;
  const uint32_t white = ugRGB2YUV(0xFFFFFFFF);
  const uint32_t blue = ugRGB2YUV(0x0000FFFF);
};

TEST_F(Outline, LineMetricsFollowTheScreenWidth) {
  const int cases[][2] = {{800, 2}, {1024, 2}, {1025, 3}, {1280, 3}, {1281, 4}, {1920, 4}, {1921, 7}, {3840, 7}};
  for (const auto& c : cases) {
    setOverlayMetrics(&testState.overlay, c[0]);
    EXPECT_EQ(testState.overlay.overlayLineWidth, c[1]) << c[0];
    EXPECT_EQ(testState.overlay.dashLength, 20);
  }
}

TEST_F(Outline, DashesOf20Then21DotsRunOnAcrossLines) {
  resetDash(&testState.overlay, blue);
  drawDashedLine(&testState.overlay, picture, 0, 4, 44, 4, 1);  // 45 dots
  std::vector<uint32_t> row;
  for (int x = 0; x < 45; ++x) row.push_back(at(x, 4));
  for (int x = 0; x < 20; ++x) EXPECT_EQ(row[x], white) << x;
  for (int x = 20; x < 41; ++x) EXPECT_EQ(row[x], blue) << x;
  for (int x = 41; x < 45; ++x) EXPECT_EQ(row[x], white) << x;
  EXPECT_EQ(at(45, 4), 0u);
  // Without a reset the white dash goes on: 17 more white dots, then blue.
  drawDashedLine(&testState.overlay, picture, 0, 8, 20, 8, 1);
  for (int x = 0; x < 17; ++x) EXPECT_EQ(at(x, 8), white) << x;
  EXPECT_EQ(at(17, 8), blue);
}

TEST_F(Outline, PointLineClippedDotsAndDiagonals) {
  resetDash(&testState.overlay, blue);
  drawDashedLine(&testState.overlay, picture, 10, 10, 10, 10, 1);
  EXPECT_EQ(at(10, 10), white);
  EXPECT_EQ(testState.overlay.dash.counter, 1);
  drawDot(picture, 0, 0, 4, 7);        // reaches -2..1: only 2 x 2 inside
  drawDot(picture, 63, 15, 4, 9);      // the far corner
  EXPECT_EQ(at(0, 0), 7u);
  EXPECT_EQ(at(1, 1), 7u);
  EXPECT_EQ(at(2, 0), 0u);
  EXPECT_EQ(at(63, 15), 9u);
  EXPECT_EQ(at(61, 13), 9u);
  // A 3-by-1 slope: the minor axis steps on ties only while the major one grows.
  gxSetImage(picture, 0, 0);
  resetDash(&testState.overlay, blue);
  drawDashedLine(&testState.overlay, picture, 0, 0, 6, 2, 1);
  const int forward[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
  for (const auto& p : forward) EXPECT_EQ(at(p[0], p[1]), white) << p[0];
}

TEST(RotatedBox, BoundingSizesAndCorners) {
  int16_t w = 100, h = 60, corners[8] = {};
  rotatedBoxCorners(&w, &h, 45.0, corners);
  EXPECT_EQ(w, 116);
  EXPECT_EQ(h, 116);
  const int16_t expected[8] = {-56, 14, -14, 56, 14, -56, 56, -14};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[i], expected[i]) << i;

  int16_t w90 = 100, h90 = 60;
  rotatedBoxCorners(&w90, &h90, -90.0, corners);
  // The rounded pi leaves cos a hair above zero, so the extents pass 63 and 103
  // and their ceilings reach the next multiple of 4.
  EXPECT_EQ(w90, 64);
  EXPECT_EQ(h90, 104);

  int16_t w0 = 100, h0 = 60, untouched[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  rotatedBoxCorners(&w0, &h0, 0.0, untouched);
  EXPECT_EQ(w0, 100);
  EXPECT_EQ(h0, 60);
  EXPECT_EQ(untouched[0], 1);
}

}  // namespace
