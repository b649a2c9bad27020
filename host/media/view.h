// A plain view of a picture's pixels, the form every pixel kernel of the media code
// takes: the first row, the size and the bytes from one row to the next.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/op.h"

struct PixelView {
  uint8_t* data;
  int32_t width;
  int32_t height;
  ptrdiff_t lineStride;

  uint8_t* row(int32_t y) const { return data + static_cast<ptrdiff_t>(y) * lineStride; }
  uint32_t* words(int32_t y) const { return reinterpret_cast<uint32_t*>(row(y)); }
  // The bytes from the first row to the end of the last, gaps between rows included.
  size_t bytesSpanned() const {
    return static_cast<size_t>(height) * static_cast<size_t>(lineStride < 0 ? -lineStride : lineStride);
  }
};

inline PixelView viewOf(const Image* image) {
  return {static_cast<uint8_t*>(image->data), image->width, image->height, image->lineStride};
}
