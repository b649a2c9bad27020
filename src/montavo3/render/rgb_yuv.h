// The integer conversions between type-1 words and RGB that the screen blend works in.
// Y, U, V and R, G, B are bytes; U and V are colour differences around 128.
#pragma once

#include <cstdint>

#include "pixels/yuva_word.h"

struct Rgb {
  int32_t r, g, b;
};

inline int32_t clampTo(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : (value > high ? high : value);
}

// R = Y + V - 128 and B = Y + U - 128, clamped; G from the unclamped R and B, the
// division by 4096 truncating toward zero as C++ integer division does.
inline Rgb rgbOf(uint32_t word) {
  const int32_t y = static_cast<int32_t>(lumaOf(word));
  const int32_t r = y + static_cast<int32_t>(redDifferenceOf(word)) - 128;
  const int32_t b = y + static_cast<int32_t>(blueDifferenceOf(word)) - 128;
  const int32_t g = (6978 * y - 2086 * r - 795 * b) / 4096;
  return {clampTo(r, 0, 255), clampTo(g, 0, 255), clampTo(b, 0, 255)};
}

// The three weighted sums of the conversion back, each shifted down by 16: an
// arithmetic shift rounds toward minus infinity, as the colour differences need.
inline int32_t lumaSum(const Rgb& c) { return (19595 * c.r + 38469 * c.g + 7471 * c.b) >> 16; }
inline int32_t blueDifferenceSum(const Rgb& c) { return (58064 * c.b - 19595 * c.r - 38469 * c.g) >> 16; }
inline int32_t redDifferenceSum(const Rgb& c) { return (45940 * c.r - 38469 * c.g - 7471 * c.b) >> 16; }

// Back to a word with studio limits: Y 16..235, U and V 16..240.
inline uint32_t yuvClamped(const Rgb& c, uint32_t alpha) {
  return yuvaWord(static_cast<uint32_t>(clampTo(lumaSum(c), 16, 235)),
                  static_cast<uint32_t>(clampTo(blueDifferenceSum(c) + 128, 16, 240)),
                  static_cast<uint32_t>(clampTo(redDifferenceSum(c) + 128, 16, 240)), alpha);
}

// Back to a word without limits; the colour differences wrap modulo 256 (the luma sum
// of bytes never exceeds 254).
inline uint32_t yuvPlain(const Rgb& c, uint32_t alpha) {
  return yuvaWord(static_cast<uint32_t>(lumaSum(c)) & 0xFFu,
                  static_cast<uint32_t>(blueDifferenceSum(c) + 128) & 0xFFu,
                  static_cast<uint32_t>(redDifferenceSum(c) + 128) & 0xFFu, alpha);
}
