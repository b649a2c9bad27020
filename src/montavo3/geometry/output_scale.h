// From frame pixels to the pixels of an output picture that may be smaller: the two
// divisors sx = frameWidth / output width and sy = frameHeight / output height.
#pragma once

#include <cstdint>

// Odd values are raised by one, so that output sizes and offsets stay even.
inline int32_t evenUp(int32_t value) { return value % 2 != 0 ? value + 1 : value; }

// A frame-pixel length or position in output pixels, truncated toward zero.
inline int32_t toOutput(double framePixels, double divisor) {
  return static_cast<int32_t>(framePixels / divisor);
}

struct OutputSize {
  int32_t width, height;
};

struct OutputPoint {
  int32_t x, y;
};

// A frame-pixel size in output pixels, both even.
inline OutputSize scaledSize(int32_t width, int32_t height, double sx, double sy) {
  return {evenUp(toOutput(width, sx)), evenUp(toOutput(height, sy))};
}

// Top-left corner in output pixels of a width x height picture centred on a point in
// frame pixels (integer halves).
inline OutputPoint placeAt(double centreX, double centreY, int32_t width, int32_t height,
                           double sx, double sy) {
  return {toOutput(centreX, sx) - width / 2, toOutput(centreY, sy) - height / 2};
}
