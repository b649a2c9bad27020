#include "render/layer_opacity.h"

#include "cpu_features.h"
#include "render/alpha_blit_avx2.h"

// The rows are packed, so they are one run of words: with AVX2 eight at a time, the
// last few one by one.
void scaleAlphaRows(YuvaView picture, RowRange rows, uint32_t opacity) {
  if (rows.end <= rows.begin) return;
  uint32_t* words = picture.row(rows.begin);
  const size_t count = static_cast<size_t>(rows.end - rows.begin) * static_cast<size_t>(picture.width);
  for (size_t i = cpuFeatures().avx2 ? fadeAlphaWordsAvx2(words, count, opacity) : 0; i < count; ++i)
    words[i] = withAlpha(words[i], fadedAlpha(alphaOf(words[i]), opacity));
}

void applyOpacity(Image* picture, int32_t opacity) {
  if (opacity == 255) return;
  const YuvaView view = yuvaView(picture);
  scaleAlphaRows(view, allRows(view), static_cast<uint32_t>(opacity));
}
