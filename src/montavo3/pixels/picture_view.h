// Plain views of host pictures for the pixel kernels, and the YUVA word's bytes.
//
// Rows are packed: the kernels step from one row to the next by the picture's width.
// A view owns nothing; the operation that made the picture frees it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/op.h"

template <class T>
struct PlaneView {
  T* pixels;
  int32_t width;
  int32_t height;

  T* row(int32_t y) const { return pixels + static_cast<ptrdiff_t>(y) * width; }
  bool contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

using MaskView = PlaneView<uint8_t>;   // 8-bit pictures: 0 outside, 255 inside
using YuvaView = PlaneView<uint32_t>;  // type-1 pictures

// Rows begin .. end - 1 of the picture a kernel writes.
struct RowRange {
  int32_t begin;
  int32_t end;
};

inline MaskView maskView(const Image* picture) {
  return {static_cast<uint8_t*>(picture->data), picture->width, picture->height};
}

inline YuvaView yuvaView(const Image* picture) {
  return {static_cast<uint32_t*>(picture->data), picture->width, picture->height};
}

template <class T>
RowRange allRows(const PlaneView<T>& view) {
  return {0, view.height};
}

// A word's bytes are alpha, V, U, Y from the lowest up.
inline uint8_t alphaOf(uint32_t word) { return static_cast<uint8_t>(word); }
inline uint8_t lumaOf(uint32_t word) { return static_cast<uint8_t>(word >> 24); }
inline uint32_t withAlpha(uint32_t word, uint32_t alpha) { return (word & ~0xFFu) | (alpha & 0xFFu); }

// Where a picture centred in another starts: half the size difference, truncated
// (negative when the inner picture is the larger one).
inline int32_t centredOffset(int32_t outer, int32_t inner) { return (outer - inner) / 2; }
