// The colour bytes of a type-1 word beside its alpha and luma (pixels/picture_view.h),
// and where a placed picture meets the one it is drawn on.
#pragma once

#include <cstdint>

#include "pixels/picture_view.h"

// Byte 1 is V (red difference), byte 2 U (blue difference), both around 128.
inline uint8_t redDifferenceOf(uint32_t word) { return static_cast<uint8_t>(word >> 8); }
inline uint8_t blueDifferenceOf(uint32_t word) { return static_cast<uint8_t>(word >> 16); }
inline uint32_t yuvaWord(uint32_t y, uint32_t u, uint32_t v, uint32_t alpha) {
  return (y << 24) | (u << 16) | (v << 8) | alpha;
}

// The part of a source placed with its top-left corner at (x, y) that falls inside
// the destination: where it starts in each and its size (0 when none).
struct BlitRect {
  int32_t sourceX, sourceY;
  int32_t destinationX, destinationY;
  int32_t width, height;
};

inline BlitRect clipBlit(int32_t sourceWidth, int32_t sourceHeight, int32_t destinationWidth,
                         int32_t destinationHeight, int32_t x, int32_t y) {
  BlitRect r{};
  r.sourceX = x < 0 ? -x : 0;
  r.sourceY = y < 0 ? -y : 0;
  r.destinationX = x + r.sourceX;
  r.destinationY = y + r.sourceY;
  const int32_t right = x + sourceWidth < destinationWidth ? x + sourceWidth : destinationWidth;
  const int32_t bottom = y + sourceHeight < destinationHeight ? y + sourceHeight : destinationHeight;
  r.width = right > r.destinationX ? right - r.destinationX : 0;
  r.height = bottom > r.destinationY ? bottom - r.destinationY : 0;
  return r;
}
