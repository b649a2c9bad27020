// The rows of one frame to be written: one picture's own, or two fields' in turn (the
// first field's lines on top), so that fields need not be woven into a picture first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/op.h"

struct FrameRows {
  const Image* first = nullptr;   // the frame, or its first field
  const Image* second = nullptr;  // its second field, of the first's size
  int32_t width() const { return first->width; }
  int32_t height() const { return second ? 2 * first->height : first->height; }
  const uint8_t* row(int32_t y) const {
    const Image* from = second && (y & 1) ? second : first;
    const int32_t line = second ? y / 2 : y;
    return static_cast<const uint8_t*>(from->data) + static_cast<ptrdiff_t>(line) * from->lineStride;
  }
};
