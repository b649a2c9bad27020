// Drawing a layer picture onto another by its alpha.
#pragma once

#include <cstdint>

#include "host/op.h"
#include "pixels/yuva_word.h"

// Alpha from which a source pixel replaces the destination outright, alpha included,
// and up to which it leaves the destination alone.
constexpr uint32_t kAlphaOpaqueFrom = 252;
constexpr uint32_t kAlphaClearUpTo = 3;

// (s a + d (255 - a)) / 255 for bytes s, d and alpha a, truncated: the sum is at most
// 255 * 255, so it never overflows and the quotient is again a byte.
inline uint32_t mixByAlpha(uint32_t source, uint32_t destination, uint32_t alpha) {
  return (source * alpha + destination * (255 - alpha)) / 255;
}

// One type-1 pixel drawn over another.
inline uint32_t blendOver(uint32_t source, uint32_t destination) {
  const uint32_t a = alphaOf(source);
  if (a >= kAlphaOpaqueFrom) return source;
  if (a <= kAlphaClearUpTo) return destination;
  return yuvaWord(mixByAlpha(lumaOf(source), lumaOf(destination), a),
                  mixByAlpha(blueDifferenceOf(source), blueDifferenceOf(destination), a),
                  mixByAlpha(redDifferenceOf(source), redDifferenceOf(destination), a), 255);
}

// Rows of the placed rectangle (0 .. r.height - 1): source over destination.
void blendOverRows(YuvaView source, YuvaView destination, const BlitRect& r, RowRange rows);
// Rows of the placed rectangle of two masks: the source bytes copied.
void copyMaskRows(MaskView source, MaskView destination, const BlitRect& r, RowRange rows);

// Draws source with its top-left corner at (x, y), clipped to the destination: two
// type-1 pictures blend by the source's alpha, two 8-bit pictures copy. 0, or -1
// (logged) for any other pair of types.
int32_t alphaBlit(const Image* source, Image* destination, int32_t x, int32_t y);
