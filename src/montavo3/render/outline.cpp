/*
 * Draws dashed lines as runs of overlapping square dots and computes the corners of turned boxes.
 * The dash state lives in the overlay metrics and moves on with each dot, so consecutive lines
 * continue one pattern until resetDash starts it afresh. The metrics must be set before drawing,
 * since they hold the dash length.
 */
#include "render/outline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/ug.h"
#include "montavo3.h"

namespace {

// The rotation uses this rounded value of pi, so boxes match the layer pictures
// that the geometry turns with the same constant.
constexpr double kRoundedPi = 3.141592654;

// The colour of the next dot: a dash is dashLength dots, then the colours swap.
uint32_t nextDashColour(DashState* dash, int32_t dashLength) {
  if (dash->counter < dashLength) {
    ++dash->counter;
    return dash->current;
  }
  // The dot that causes the swap is not counted, so with a dashLength of 20 the first run after a
  // reset has 20 dots and the later ones 21.
  std::swap(dash->current, dash->other);
  dash->counter = 0;
  return dash->current;
}

}  // namespace

void setOverlayMetrics(OverlayMetrics* overlay, int32_t screenWidth) {
  if (screenWidth <= 1024) overlay->overlayLineWidth = 2;
  else if (screenWidth <= 1280) overlay->overlayLineWidth = 3;
  else if (screenWidth <= 1920) overlay->overlayLineWidth = 4;
  else overlay->overlayLineWidth = 7;
  overlay->dashLength = 20;
}

void resetDash(OverlayMetrics* overlay, uint32_t otherColour) {
  overlay->dash.counter = 0;
  overlay->dash.current = ugRGB2YUV(0xFFFFFFFF);
  overlay->dash.other = otherColour;
}

void drawDot(Image* picture, int32_t x, int32_t y, int32_t size, uint32_t colour) {
  // The square is cut to the picture before writing; a dot wholly outside leaves an empty range
  // and writes nothing. Size 4 at x = 10 covers columns 8 to 11.
  const int32_t left = std::max(x - size / 2, 0);
  const int32_t top = std::max(y - size / 2, 0);
  const int32_t right = std::min(x - size / 2 + size, static_cast<int32_t>(picture->width));
  const int32_t bottom = std::min(y - size / 2 + size, static_cast<int32_t>(picture->height));
  auto* pixels = static_cast<uint32_t*>(picture->data);
  for (int32_t row = top; row < bottom; ++row)
    for (int32_t col = left; col < right; ++col) pixels[row * picture->width + col] = colour;
}

void drawDashedLine(OverlayMetrics* overlay, Image* picture, int32_t x0, int32_t y0, int32_t x1,
                    int32_t y1, int32_t width) {
  const int32_t dx = std::abs(x1 - x0);
  const int32_t dy = std::abs(y1 - y0);
  const int32_t sx = x1 >= x0 ? 1 : -1;
  const int32_t sy = y1 >= y0 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int32_t major = xMajor ? dx : dy;
  const int32_t minor = xMajor ? dy : dx;
  const bool majorIncreasing = (xMajor ? sx : sy) > 0;
  // Integer error term of a Bresenham line: positive means the ideal line has passed the midpoint,
  // so the minor coordinate must step.
  int32_t err = 2 * minor - major;
  int32_t x = x0;
  int32_t y = y0;
  for (int32_t step = 0; step <= major; ++step) {
    drawDot(picture, x, y, width, nextDashColour(&overlay->dash, overlay->dashLength));
    // A tie steps only when the major axis increases, so a line covers the same points in both
    // directions: (0,0) to (2,1) passes through (1,1), and so does the way back.
    if (err > 0 || (err == 0 && majorIncreasing)) {
      if (xMajor) y += sy; else x += sx;
      err -= 2 * major;
    }
    err += 2 * minor;
    if (xMajor) x += sx; else y += sy;
  }
}

void rotatedBoxCorners(int16_t* width, int16_t* height, double angle, int16_t corners[8]) {
  if (angle == 0.0) return;
  const double a = angle * kRoundedPi / 180.0;
  const double sn = std::sin(a);
  const double cs = std::cos(a);
  const double hw = *width / 2.0;
  const double hh = *height / 2.0;
  const double xs[4] = {-hw * cs - hh * sn, -hw * cs + hh * sn, hw * cs - hh * sn, hw * cs + hh * sn};
  const double ys[4] = {-hh * cs + hw * sn, hh * cs + hw * sn, -hh * cs - hw * sn, hh * cs - hw * sn};
  // Starting from 0 is sound because the corners lie symmetrically around the centre, which is the
  // origin here.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    corners[2 * i] = static_cast<int16_t>(xs[i]);
    corners[2 * i + 1] = static_cast<int16_t>(ys[i]);
    minX = std::min(minX, xs[i]);
    maxX = std::max(maxX, xs[i]);
    minY = std::min(minY, ys[i]);
    maxY = std::max(maxY, ys[i]);
  }
  // Rounds the extent up to a multiple of 4: 50 becomes 53, then 52, while 48 becomes 51 and
  // returns to 48.
  const auto multipleOf4 = [](double v) { return static_cast<int16_t>(static_cast<int32_t>(std::ceil(v)) & ~3); };
  *width = multipleOf4(maxX - minX + 3);
  *height = multipleOf4(maxY - minY + 3);
}
