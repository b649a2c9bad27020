// Colour kernels over rows of 0xRRGGBBAA words, the form in which resource bitmaps
// come and into which decoded pictures are unpacked (as A, B, G, R bytes).
#pragma once

#include <cstdint>

#include "media/view.h"

// YUVA words (the type-1 layout) of the rows y0 .. y1 - 1; in and out may be the
// same view.
void rgbaToYuvaRows(const PixelView& rgba, const PixelView& yuva, int32_t y0, int32_t y1);
// True when some pixel is not opaque.
bool rgbaHasTransparency(const PixelView& rgba);
// 8-bit mask values of the rows: the alpha, or the full-range luminance.
void rgbaToMaskRows(const PixelView& rgba, const PixelView& mask, bool fromAlpha, int32_t y0,
                    int32_t y1);
