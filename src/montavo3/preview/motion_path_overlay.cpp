/*
 * Draws a motion path as dashed lines with one direction arrow per segment. Points are used
 * without inset or scale, so they must already be in picture pixels. If the arrow image cannot be
 * loaded, the lines are still drawn.
 */
#include <cmath>

#include "geometry/rotate.h"
#include "host/ug.h"
#include "montavo3.h"
#include "preview/overlays.h"
#include "render/outline.h"
#include "splpath.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The arrow turned to the direction (dx, dy) with its centre on (x, y).
void drawArrow(Image* arrow, Image* picture, int32_t x, int32_t y, int32_t dx, int32_t dy) {
  // Rows grow downwards, so dy is negated to get the usual counter-clockwise angle. A piece going
  // straight down gives -90, one going left gives a half turn, and one going right gives 0 and
  // uses the arrow unturned.
  const double m = std::atan2(-10.0 * dy, 10.0 * dx) * kDegreesPerRadian;
  Image* turned = m == 0 ? arrow : rotateImage(arrow, 0.5 * arrow->width, 0.5 * arrow->height, -m);
  if (!turned) return;
  drawHandleImage(turned, picture, x - turned->width / 2, y - turned->height / 2);
  // The unturned arrow belongs to drawMotionPath, which needs it for later segments, so only a
  // rotated copy is freed.
  if (turned != arrow) opFreeImage(turned);
}

}  // namespace

void drawMotionPath(OperatorState* state, const SplinePath* path, Image* picture) {
  if (!path || !picture) return;
  resetDash(&state->overlay, ugRGB2YUV(0x0000FFFFu));
  Image* arrow = loadHandleImage(state, kHandleArrow);
  for (const ListNode* node = lstFirst(&path->segments); node; node = lstNext(node)) {
    const auto* segment = reinterpret_cast<const PathSegment*>(node);
    const int32_t count = segment->pointCount;
    if (count < 2) continue;
    for (int32_t i = 0; i + 1 < count; ++i)
      drawDashedLine(&state->overlay, picture, static_cast<int32_t>(segment->xs[i]),
                     static_cast<int32_t>(segment->ys[i]), static_cast<int32_t>(segment->xs[i + 1]),
                     static_cast<int32_t>(segment->ys[i + 1]), state->overlay.overlayLineWidth);
    // The arrow sits on the piece that starts at the middle point; two points have none.
    const int32_t middle = count / 2;
    // Five points give middle 2 and the piece from point 2 to 3; two points give middle 1, which
    // has no successor.
    if (!arrow || middle + 1 >= count) continue;
    const auto x = static_cast<int32_t>(segment->xs[middle]);
    const auto y = static_cast<int32_t>(segment->ys[middle]);
    const int32_t dx = static_cast<int32_t>(segment->xs[middle + 1]) - x;
    const int32_t dy = static_cast<int32_t>(segment->ys[middle + 1]) - y;
    drawArrow(arrow, picture, x + dx / 2, y + dy / 2, dx, dy);
  }
  opFreeImage(arrow);
}
