// fadedAlpha eight words at a time with AVX2, word for word the same as the rule.
#include "render/alpha_blit_avx2.h"

MO3_AVX2 size_t fadeAlphaWordsAvx2(uint32_t* words, size_t count, uint32_t opacity) {
  const __m256i alphaByte = _mm256_set1_epi32(0xFF);
  // The upper 16-bit lane of each word multiplies 0 by 0, so only the alpha lane counts.
  const __m256i scale = _mm256_set1_epi32(static_cast<int32_t>(opacity));
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    auto* at = reinterpret_cast<__m256i*>(words + i);
    const __m256i w = _mm256_loadu_si256(at);
    const __m256i faded = divideBy255(_mm256_mullo_epi16(_mm256_and_si256(w, alphaByte), scale));
    _mm256_storeu_si256(at, _mm256_or_si256(_mm256_andnot_si256(alphaByte, w), faded));
  }
  return i;
}
