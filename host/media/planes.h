// The four channels of a type-1 picture as separate planes, Y, U, V and A: the form
// in which swscale resamples host pictures and converts decoded YUV frames.
#pragma once

#include <cstdint>
#include <vector>

#include "media/view.h"

struct YuvaPlanes {
  int32_t width = 0;
  int32_t height = 0;
  uint8_t* plane[4] = {};
  int stride[4] = {};
  std::vector<uint8_t> bytes;
};

// Makes room for planes of this size (what they hold is undefined).
void yuvaPlanesResize(YuvaPlanes* planes, int32_t width, int32_t height);

// Rows y0 .. y1 - 1 of type-1 words (Y in the top byte, alpha in the lowest) into
// the planes, and back.
void wordsToPlanesRows(const PixelView& words, const YuvaPlanes& planes, int32_t y0, int32_t y1);
void planesToWordsRows(const YuvaPlanes& planes, const PixelView& words, int32_t y0, int32_t y1);
