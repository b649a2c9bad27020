// The preview's overlays: the motion path's dashes and direction arrows, keyframe
// handles and the rectangles they leave for the pointer, the key box, and the layer
// boxes of the path view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "host/gx.h"
#include "preview/overlays.h"
#include "preview/preview.h"
#include "splpath.h"
#include "support/preview_fixture.h"

namespace {

using PreviewOverlays = PreviewTest;

// A path of one segment through the points, in preview pixels.
struct OneSegmentPath {
  explicit OneSegmentPath(std::initializer_list<PathPoint> points) {
    path = pathNew();
    auto* segment = static_cast<PathSegment*>(std::calloc(1, sizeof(PathSegment)));
    segment->pointCount = static_cast<int32_t>(points.size());
    segment->xs = static_cast<double*>(std::calloc(points.size(), sizeof(double)));
    segment->ys = static_cast<double*>(std::calloc(points.size(), sizeof(double)));
    int i = 0;
    for (const PathPoint& p : points) segment->xs[i] = p.x, segment->ys[i++] = p.y;
    lstAddTail(&path->segments, &segment->link);
  }
  ~OneSegmentPath() { pathFree(path); }
  SplinePath* path;
};

// Pixels of the picture that differ from the fill, inside a square around (x, y).
int32_t marked(const Image* picture, int32_t x, int32_t y, int32_t half, uint32_t fill) {
  int32_t n = 0;
  for (int32_t j = y - half; j <= y + half; ++j)
    for (int32_t i = x - half; i <= x + half; ++i)
      n += static_cast<const uint32_t*>(picture->data)[j * picture->width + i] != fill;
  return n;
}

TEST_F(PreviewOverlays, AnArrowSitsOnTheSecondLineOfAThreePointSegmentOnly) {
  Image* picture = opAllocImage(400, 200, kImageYUVA, 0);
  const int32_t line = testState.overlay.overlayLineWidth;
  {
    OneSegmentPath two({{50, 100}, {350, 100}});
    gxSetImage(picture, kBackground, 0);
    drawMotionPath(&testState, two.path, picture);
    // Only the dashed line: nothing a line's width above or below it.
    EXPECT_EQ(marked(picture, 200, 100 - line - 3, 2, kBackground), 0);
  }
  {
    OneSegmentPath three({{50, 100}, {150, 100}, {350, 100}});
    gxSetImage(picture, kBackground, 0);
    drawMotionPath(&testState, three.path, picture);
    // The arrow is centred halfway along the second line (250, 100) and reaches
    // beyond the line's width there, not on the first line.
    EXPECT_GT(marked(picture, 250, 100 - line - 2, 1, kBackground), 0);
    EXPECT_EQ(marked(picture, 100, 100 - line - 3, 1, kBackground), 0);
  }
  opFreeImage(picture);
}

TEST_F(PreviewOverlays, TheTimeViewLeavesOnlyTheMoveHandleToHit) {
  Layer* layer = colourLayer(kRedWord, 400, 300, 1000, 600);
  select(layer);
  const PreviewHandles& h = testState.editor.handles;
  testState.editor.editorView = 1;
  opFreeImage(composePathPreview(&testState, 0, 0));
  // The key box: 200 x 150 preview pixels around (500, 300), handles on its corners.
  EXPECT_EQ(layer->boxValid, 1);
  const int16_t corners[8] = {400, 225, 600, 225, 600, 375, 400, 375};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(layer->boxCorners[i], corners[i]) << i;
  EXPECT_EQ(h.sizeHandleRect.left + h.sizeHandleRect.right, 2 * 600);
  EXPECT_EQ(h.sizeHandleRect.top + h.sizeHandleRect.bottom, 2 * 375);
  EXPECT_EQ(h.rotateHandleRect.top + h.rotateHandleRect.bottom, 2 * 225);
  EXPECT_EQ(h.moveHandleRect.left + h.moveHandleRect.right, 2 * 500);
  testState.editor.editorView = 2;
  opFreeImage(composeTimePreview(&testState, 0, 0));
  EXPECT_EQ(h.sizeHandleRect.left, kEmptyHandle);
  EXPECT_EQ(h.sizeHandleRect.top, kEmptyHandle);
  EXPECT_EQ(h.rotateHandleRect.left, kEmptyHandle);
  EXPECT_EQ(h.rotateHandleRect.top, kEmptyHandle);
  // The move handle is the current key's, a path point's size, around its position.
  EXPECT_EQ(h.moveHandleRect.left + h.moveHandleRect.right, 2 * 500);
  EXPECT_EQ(h.moveHandleRect.top + h.moveHandleRect.bottom, 2 * 300);
  EXPECT_GT(h.moveHandleRect.right - h.moveHandleRect.left, 0);
  EXPECT_EQ(h.handleImageWidth, h.moveHandleRect.right - h.moveHandleRect.left);
  EXPECT_DOUBLE_EQ(h.handleScaleX, 2.0);
}

TEST_F(PreviewOverlays, AQuarterTurnedBoxIsOutlinedByItsBoundsInThePathView) {
  useFrame(960, 540, 100);  // one frame pixel per preview pixel
  Layer* current = colourLayer(kRedWord, 200, 200, 200, 200);
  Layer* boxed = colourLayer(kGreenWord, 100, 60, 480, 270);
  boxed->showPicture = 0;
  firstKey(boxed)->angle = 90;
  testState.composition.showLayerNumbers = 0;  // a label would cover the corner
  select(current);
  testState.editor.editorView = 1;
  Image* picture = composePathPreview(&testState, 0, 0);
  ASSERT_NE(picture, nullptr);
  // The rounded pi leaves each extent a hair above the side: 64 x 104, not 60 x 100.
  const int16_t corners[8] = {448, 218, 512, 218, 512, 322, 448, 322};
  ASSERT_EQ(boxed->boxValid, 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(boxed->boxCorners[i], corners[i]) << i;
  EXPECT_EQ(at(picture, 448, 218), ugRGB2YUV(0xFFFFFFFFu));  // dashes start white
  EXPECT_EQ(at(picture, 480, 270), kBackground);             // a box, not a picture
  opFreeImage(picture);
}

}  // namespace
