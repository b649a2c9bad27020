// Reductions by whole factors on both axes as area averages: each byte of the result
// the rounded mean of the same byte over the block of source pixels it covers. Exact,
// smooth and many times cheaper than a filter.
#pragma once

#include <cstdint>

#include "media/view.h"

// Whether `to` is a whole-factor reduction of `from` with blocks small enough to be
// averaged here.
bool isAreaReduction(const PixelView& from, const PixelView& to);
// The area average of `from` into `to`, pictures of 4-byte or 1-byte pixels.
void areaAverage(const PixelView& from, const PixelView& to, int32_t bytesPerPixel);

// The AVX2 kernel of blocks three 4-byte pixels wide and `blockRows` high: the first
// pixels of row y of `to`, in groups of eight, each byte (sum + half) * multiplier >> 16
// of its block's sum, a division the caller has found exact for every sum the block
// can have. Returns the pixels written.
int32_t areaAverage3WideAvx2(const PixelView& from, const PixelView& to, int32_t y,
                             int32_t blockRows, uint16_t half, uint16_t multiplier);
