// blendOver eight pixels at a time with AVX2, word for word the same as the rule.
// Groups of only transparent sources (alpha 0 .. 3) cost one load and one test, the
// corners of turned layers and shadows being mostly that.
#include "render/alpha_blit_avx2.h"

#include "render/alpha_blit.h"

namespace {

// (s a + d (255 - a)) / 255 in every 16-bit lane holding a byte of each.
MO3_AVX2 inline __m256i mixLanes(__m256i s, __m256i d, __m256i a, __m256i rest) {
  return divideBy255(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, rest)));
}

}  // namespace

MO3_AVX2 int32_t blendOverColumnsAvx2(const uint32_t* source, uint32_t* destination, int32_t width) {
  // Alpha 0 .. 3 has none of these bits set, 252 .. 255 all of them.
  const __m256i classBits = _mm256_set1_epi32(0xFC);
  const __m256i lowBytes = _mm256_set1_epi16(0xFF);
  const __m256i opaqueAlpha = _mm256_set1_epi32(0xFF);
  const __m256i opaqueAbove = _mm256_set1_epi16(kAlphaOpaqueFrom - 1);
  const __m256i clearBelow = _mm256_set1_epi16(kAlphaClearUpTo + 1);
  // Each word's alpha byte into both of its 16-bit lanes.
  const __m256i alphaToLanes = _mm256_setr_epi8(0, -1, 0, -1, 4, -1, 4, -1, 8, -1, 8, -1, 12, -1, 12, -1,
                                                0, -1, 0, -1, 4, -1, 4, -1, 8, -1, 8, -1, 12, -1, 12, -1);
  int32_t x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
    if (_mm256_testz_si256(s, classBits)) continue;
    auto* out = reinterpret_cast<__m256i*>(destination + x);
    if (_mm256_testc_si256(s, classBits)) {
      _mm256_storeu_si256(out, s);
      continue;
    }
    const __m256i d = _mm256_loadu_si256(out);
    const __m256i a = _mm256_shuffle_epi8(s, alphaToLanes);
    const __m256i rest = _mm256_sub_epi16(lowBytes, a);
    // Lanes of alpha and U, then of V and Y; the mixed alpha lane is overwritten by 255.
    const __m256i alphaAndU = mixLanes(_mm256_and_si256(s, lowBytes), _mm256_and_si256(d, lowBytes), a, rest);
    const __m256i vAndY = mixLanes(_mm256_srli_epi16(s, 8), _mm256_srli_epi16(d, 8), a, rest);
    const __m256i mixed = _mm256_or_si256(_mm256_or_si256(alphaAndU, _mm256_slli_epi16(vAndY, 8)), opaqueAlpha);
    const __m256i fromSource = _mm256_blendv_epi8(mixed, s, _mm256_cmpgt_epi16(a, opaqueAbove));
    _mm256_storeu_si256(out, _mm256_blendv_epi8(fromSource, d, _mm256_cmpgt_epi16(clearBelow, a)));
  }
  return x;
}
