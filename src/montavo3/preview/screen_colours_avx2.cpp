// ugYUV2ARGB_ColorBoost eight words at a time with AVX2, word for word the same: with
// c = Y - 16, d = U - 128 and e = V - 128, red is (298 c + 409 e + 128) >> 8, green
// (298 c - 100 d - 208 e + 128) >> 8 and blue (298 c + 516 d + 128) >> 8, each shifted
// arithmetically and clamped to a byte, under an opaque alpha. The sums need 32 bits
// (298 * 239 alone passes 16), so every lane is a whole word.
#include "preview/screen_colours.h"

#include "render/alpha_blit_avx2.h"

namespace {

MO3_AVX2 inline __m256i toByte(__m256i sum) {
  const __m256i shifted = _mm256_srai_epi32(sum, 8);
  return _mm256_min_epi32(_mm256_max_epi32(shifted, _mm256_setzero_si256()), _mm256_set1_epi32(0xFF));
}

MO3_AVX2 inline __m256i times(__m256i lanes, int32_t factor) {
  return _mm256_mullo_epi32(lanes, _mm256_set1_epi32(factor));
}

}  // namespace

MO3_AVX2 size_t toScreenColoursAvx2(uint32_t* words, size_t count) {
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256i chromaZero = _mm256_set1_epi32(128);
  const __m256i opaque = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    auto* at = reinterpret_cast<__m256i*>(words + i);
    const __m256i w = _mm256_loadu_si256(at);
    const __m256i c = _mm256_sub_epi32(_mm256_srli_epi32(w, 24), _mm256_set1_epi32(16));
    const __m256i d = _mm256_sub_epi32(_mm256_and_si256(_mm256_srli_epi32(w, 16), byte), chromaZero);
    const __m256i e = _mm256_sub_epi32(_mm256_and_si256(_mm256_srli_epi32(w, 8), byte), chromaZero);
    const __m256i luma = _mm256_add_epi32(times(c, 298), chromaZero);
    const __m256i r = toByte(_mm256_add_epi32(luma, times(e, 409)));
    const __m256i g = toByte(_mm256_sub_epi32(_mm256_sub_epi32(luma, times(d, 100)), times(e, 208)));
    const __m256i b = toByte(_mm256_add_epi32(luma, times(d, 516)));
    const __m256i rgb = _mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_or_si256(_mm256_slli_epi32(g, 8), b));
    _mm256_storeu_si256(at, _mm256_or_si256(rgb, opaque));
  }
  return i;
}
