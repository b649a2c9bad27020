// One row of a picture as the conversion's kernels read it (see yuv_words.h).
#pragma once

#include <cstdint>

struct YuvRow {
  const uint8_t* luma;
  const uint8_t* alpha;    // null: opaque
  const uint8_t* near[2];  // U and V: the colour row nearest to the luma row
  const uint8_t* far[2];   // the other one of the two around it (the same when not halved)
  int shiftX;
  bool centred;
  bool streamed;           // the words go past the cache, where they are aligned for it
};
