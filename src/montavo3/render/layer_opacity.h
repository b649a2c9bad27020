// A layer's opacity applied to its picture's alpha.
#pragma once

#include <cstdint>

#include "host/op.h"
#include "pixels/picture_view.h"

// alpha x opacity / 255, truncated: both are bytes, so the product fits in 16 bits and
// the quotient is a byte again.
inline uint32_t fadedAlpha(uint32_t alpha, uint32_t opacity) { return alpha * opacity / 255; }

// Every alpha of the rows becomes its fadedAlpha.
void scaleAlphaRows(YuvaView picture, RowRange rows, uint32_t opacity);
// The same over a whole type-1 picture; opacity 255 leaves it untouched.
void applyOpacity(Image* picture, int32_t opacity);
