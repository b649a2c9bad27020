#include "preview/screen_colours.h"

#include "cpu_features.h"
#include "host/ug.h"

void toScreenColours(uint32_t* words, size_t count) {
  // The host's own conversion takes what the vector loop leaves.
  for (size_t i = cpuFeatures().avx2 ? toScreenColoursAvx2(words, count) : 0; i < count; ++i)
    words[i] = ugYUV2ARGB_ColorBoost(words[i]);
}
