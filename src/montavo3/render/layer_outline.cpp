/*
 * Draws a layer as a dashed box instead of composing its picture. The layer's state is sampled at
 * the field, its centre and size are converted to output pixels, the border is added, and the four
 * corners are joined by lines that share one running dash state.
 */
#include "render/layer_outline.h"

#include <algorithm>

#include "geometry/layer_state.h"
#include "geometry/output_scale.h"
#include "host/ug.h"
#include "montavo3.h"
#include "render/outline.h"

namespace {

// Corner pairs in the order rotatedBoxCorners writes them: the turned top-left,
// bottom-left, top-right and bottom-right corners.
enum Corner { kTopLeft = 0, kBottomLeft = 1, kTopRight = 2, kBottomRight = 3 };

}  // namespace

OutputSize outlineSize(const Layer* layer, int32_t width, int32_t height, double sx, double sy) {
  OutputSize size = scaledSize(width, height, sx, sy);
  if (isSet(layer->borderOn) && layer->borderWidth != 0) {
    // Both percentages are taken before the size grows, and the smaller one serves both axes so
    // the rim is equally thick all round: 400 x 200 with a border of 5 gives 20 and 10, hence 420
    // x 220.
    const int32_t bw = evenDown(layer->borderWidth * size.width / 100);
    const int32_t bh = evenDown(layer->borderWidth * size.height / 100);
    size.width += 2 * std::min(bw, bh);
    size.height += 2 * std::min(bw, bh);
  }
  return size;
}

void drawOutlineBox(OverlayMetrics* overlay, Image* picture, OutputPoint centre, OutputSize size,
                    double angle, uint32_t otherColour) {
  const int32_t cx = centre.x;
  const int32_t cy = centre.y;
  int32_t x[4], y[4];
  // The upright box needs its own branch because rotatedBoxCorners returns without writing any
  // corners at angle 0. Right and bottom are the last pixels inside: centre 100 and width 40 span
  // 80 to 119.
  if (angle == 0) {
    const int32_t left = cx - size.width / 2;
    const int32_t top = cy - size.height / 2;
    const int32_t right = left + size.width - 1;
    const int32_t bottom = top + size.height - 1;
    x[kTopLeft] = x[kBottomLeft] = left;
    x[kTopRight] = x[kBottomRight] = right;
    y[kTopLeft] = y[kTopRight] = top;
    y[kBottomLeft] = y[kBottomRight] = bottom;
  } else {
    int16_t width = static_cast<int16_t>(size.width);
    int16_t height = static_cast<int16_t>(size.height);
    int16_t corners[8];
    // The angle is negated because rotatedBoxCorners turns counter-clockwise on a picture whose y
    // grows downwards. It also overwrites width and height with the bounding size, so it gets
    // copies.
    rotatedBoxCorners(&width, &height, -angle, corners);
    for (int q = 0; q < 4; ++q) {
      x[q] = cx + corners[2 * q];
      y[q] = cy + corners[2 * q + 1];
    }
  }
  resetDash(overlay, otherColour);
  // Walks the perimeter; joining the corners in their stored order would draw the diagonals.
  const Corner around[5] = {kTopLeft, kTopRight, kBottomRight, kBottomLeft, kTopLeft};
  for (int q = 0; q < 4; ++q)
    drawDashedLine(overlay, picture, x[around[q]], y[around[q]], x[around[q + 1]], y[around[q + 1]],
                   overlay->overlayLineWidth);
}

void drawLayerOutline(OverlayMetrics* overlay, Image* picture, const Layer* layer, uint32_t field,
                      int32_t highlight,
                      double sx, double sy) {
  LayerState state;
  if (sampleLayerState(layer, field, 0, 0, &state) != 0) return;
  drawOutlineBox(overlay, picture, {toOutput(state.centreX, sx), toOutput(state.centreY, sy)},
                 outlineSize(layer, state.width, state.height, sx, sy), state.angle,
                 ugRGB2YUV(isSet(highlight) ? 0x0000FFFFu : 0x000000FFu));
}
