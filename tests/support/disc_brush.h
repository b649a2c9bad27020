// A border brush for tests and benchmarks: a filled disc, as image 109 is drawn.
#pragma once

#include "host/op.h"

// An 8-bit picture of diameter d: 255 inside the disc, 0 outside.
inline Image* discBrush(int d) {
  Image* brush = opAllocImage(d, d, kImageMask, 0);
  for (int y = 0; y < d; ++y)
    for (int x = 0; x < d; ++x) {
      const double dx = x + 0.5 - d / 2.0, dy = y + 0.5 - d / 2.0;
      static_cast<uint8_t*>(brush->data)[y * d + x] = dx * dx + dy * dy <= d * d / 4.0 ? 255 : 0;
    }
  return brush;
}
