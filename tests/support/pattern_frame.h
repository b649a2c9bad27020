// Reading the frame number that the host's clip patterns draw along their top.
#pragma once

#include <cstdint>

#include "host/op.h"
#include "media/pattern.h"

// The number in the strip of a type-1 picture of a pattern frame (or of one of its
// fields), read from the middle of each cell of its first row; -1 when the picture
// is too narrow to carry one.
inline int32_t patternFrameNumber(const Image* picture) {
  const int32_t cell = patternCellWidth(picture->width);
  if (cell == 0) return -1;
  const auto* row = static_cast<const uint32_t*>(picture->data);
  int32_t number = 0;
  for (int32_t bit = 0; bit < kPatternStripCells; ++bit)
    number = number << 1 | ((row[bit * cell + cell / 2] >> 24) > 128 ? 1 : 0);
  return number;
}
