// Box blurs of 8-bit coverage; three passes in each direction approach a Gaussian,
// which is what softens a title's drop shadow.
#pragma once

#include <cstdint>

#include "media/view.h"

// Rows rowBegin .. rowEnd - 1: each byte of `to` becomes the mean of the 2 r + 1 bytes
// of `from` centred on it along the row, counting bytes outside the picture as 0
// (truncated). Both views have one size and must not overlap.
void boxBlurRows(const PixelView& from, const PixelView& to, int32_t radius, int32_t rowBegin,
                 int32_t rowEnd);
// The same down columns columnBegin .. columnEnd - 1.
void boxBlurColumns(const PixelView& from, const PixelView& to, int32_t radius,
                    int32_t columnBegin, int32_t columnEnd);
// Three passes along the rows, then three down the columns; scratch is a view of the
// same size that is overwritten. The result is back in coverage.
void softenCoverage(const PixelView& coverage, const PixelView& scratch, int32_t radius);
