// The screen blend: a layer picture lightens what lies under it, in RGB.
#pragma once

#include <cstdint>

#include "host/op.h"
#include "render/rgb_yuv.h"

// The smallest and largest R, G or B value of a picture, over all three channels.
struct RgbRange {
  int32_t low, high;
};

// Widens range by the rows' R, G and B values, alpha ignored.
void rgbRangeOfRows(YuvaView picture, RowRange rows, RgbRange* range);
// Stretches the rows' channels from range to 0..255, clears alpha below 200 and
// writes the words back unclamped.
void stretchRgbRows(YuvaView picture, RowRange rows, RgbRange range);
// Sets every word of the rows.
void fillWordRows(YuvaView picture, RowRange rows, uint32_t word);
// Rows of the placed rectangle (0 .. r.height - 1): the source screened onto the
// destination, which keeps its alpha.
void screenRows(YuvaView source, YuvaView destination, const BlitRect& r, RowRange rows);

// The colour-area word: the first pixel with its dark channels (below 128) lowered by
// 16, no lower than 0, converted back unclamped with the first pixel's alpha.
uint32_t flatScreenWord(uint32_t firstPixel);

// Reworks source in place, then screens it onto destination with its top-left corner
// at (x, y), clipped. autoLevels 1 stretches the source's contrast and drops pixels
// of alpha below 200; 0 (colour areas) makes it one flat colour. Both pictures are
// type 1; 0, or -1 (logged) for any other type.
int32_t screenBlit(Image* source, Image* destination, int32_t x, int32_t y, int32_t autoLevels);
