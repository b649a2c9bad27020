#include <cstdint>

#include "host/ug.h"

// BT.601 studio-range conversion in 8-bit fixed point: Y 16..235, U and V 16..240.
// The +128 rounds each product sum to the nearest step before the shift.
uint32_t ugRGB2YUV(uint32_t rgba) {
  const int r = static_cast<int>((rgba >> 24) & 0xFF);
  const int g = static_cast<int>((rgba >> 16) & 0xFF);
  const int b = static_cast<int>((rgba >> 8) & 0xFF);
  const uint32_t a = rgba & 0xFF;
  const int y = ((66 * r + 129 * g + 25 * b + 128) >> 8) + 16;
  const int u = ((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128;
  const int v = ((112 * r - 94 * g - 18 * b + 128) >> 8) + 128;
  return (static_cast<uint32_t>(y) << 24) | (static_cast<uint32_t>(u) << 16) |
         (static_cast<uint32_t>(v) << 8) | a;
}
