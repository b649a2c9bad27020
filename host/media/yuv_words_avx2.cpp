// Sixteen pixels a step with AVX2, the same arithmetic as the plain chunk code: colour
// values 16 times their size in 16-bit lanes, the matrix as pairs of 16-bit products
// summed into 32 bits (madd), one rounding, then clamped and packed into words.
#include "media/yuv_words_avx2.h"

#include <immintrin.h>

#define MO3_AVX2 __attribute__((target("avx2")))

namespace {

// Eight bytes from p as 16-bit lanes.
MO3_AVX2 inline __m128i load8(const uint8_t* p) {
  return _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

// 3 near + far at eight columns from j: the vertical weights, 4 times the value.
MO3_AVX2 inline __m128i vertical8(const uint8_t* near, const uint8_t* far, int32_t j) {
  const __m128i n = load8(near + j);
  return _mm_add_epi16(_mm_add_epi16(n, _mm_add_epi16(n, n)), load8(far + j));
}

// The colour of pixels x .. x + 15, 16 times its value.
MO3_AVX2 inline __m256i colour16(const uint8_t* near, const uint8_t* far, int shiftX, bool centred,
                                 int32_t x) {
  if (!shiftX) {
    const __m256i n = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(near + x)));
    const __m256i f = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(far + x)));
    return _mm256_slli_epi16(_mm256_add_epi16(_mm256_add_epi16(n, _mm256_add_epi16(n, n)), f), 2);
  }
  const int32_t j = x / 2;
  const __m128i v = vertical8(near, far, j), next = vertical8(near, far, j + 1);
  __m128i even, odd;
  if (centred) {
    const __m128i v3 = _mm_add_epi16(v, _mm_add_epi16(v, v));
    even = _mm_add_epi16(v3, vertical8(near, far, j - 1));
    odd = _mm_add_epi16(v3, next);
  } else {
    even = _mm_slli_epi16(v, 2);
    odd = _mm_slli_epi16(_mm_add_epi16(v, next), 1);
  }
  return _mm256_set_m128i(_mm_unpackhi_epi16(even, odd), _mm_unpacklo_epi16(even, odd));
}

// One output channel: (m0 dy + m1 du + m2 dv + 2^17) >> 18, plus its base, for the
// sixteen pixels; the lanes come out in the pixels' order.
MO3_AVX2 inline __m256i channel16(__m256i dy, __m256i du, __m256i dv, const int32_t* m, int32_t base) {
  const __m256i m01 = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(m[1]) << 16 |
                                                             (static_cast<uint32_t>(m[0]) & 0xFFFF)));
  const __m256i m2 = _mm256_set1_epi32(m[2] & 0xFFFF);
  const __m256i half = _mm256_set1_epi32(1 << 17), zero = _mm256_setzero_si256();
  const __m256i lo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(dy, du), m01),
                                      _mm256_madd_epi16(_mm256_unpacklo_epi16(dv, zero), m2));
  const __m256i hi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(dy, du), m01),
                                      _mm256_madd_epi16(_mm256_unpackhi_epi16(dv, zero), m2));
  const __m256i b = _mm256_set1_epi32(base);
  const __m256i l = _mm256_add_epi32(_mm256_srai_epi32(_mm256_add_epi32(lo, half), 18), b);
  const __m256i h = _mm256_add_epi32(_mm256_srai_epi32(_mm256_add_epi32(hi, half), 18), b);
  // packs keeps each 128-bit half's order: pixels 0-3 and 4-7, then 8-11 and 12-15.
  const __m256i packed = _mm256_packs_epi32(l, h);
  return _mm256_min_epi16(_mm256_max_epi16(packed, zero), _mm256_set1_epi16(255));
}

// Eight words to p, past the cache with `stream` (p then 32-byte aligned).
MO3_AVX2 inline void storeWords(uint32_t* p, __m256i words, bool stream) {
  if (stream) _mm256_stream_si256(reinterpret_cast<__m256i*>(p), words);
  else _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), words);
}

}  // namespace

MO3_AVX2 void yuvRowAvx2(const YuvRow& row, const YuvMatrix& matrix, int32_t x0, int32_t x1,
                         uint32_t* out) {
  const __m256i offset = _mm256_set1_epi16(static_cast<int16_t>(matrix.lumaOffset));
  const __m256i middle = _mm256_set1_epi16(16 * 128);
  const __m256i opaque = _mm256_set1_epi16(255);
  // Each step writes one whole cache line when it starts on one.
  const bool stream = row.streamed && reinterpret_cast<uintptr_t>(out + x0) % 64 == 0;
  for (int32_t x = x0; x < x1; x += 16) {
    const __m256i luma = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row.luma + x)));
    const __m256i dy = _mm256_slli_epi16(_mm256_sub_epi16(luma, offset), 4);
    const __m256i du = _mm256_sub_epi16(colour16(row.near[0], row.far[0], row.shiftX, row.centred, x), middle);
    const __m256i dv = _mm256_sub_epi16(colour16(row.near[1], row.far[1], row.shiftX, row.centred, x), middle);
    const __m256i y = channel16(dy, du, dv, matrix.m[0], 16);
    const __m256i cb = channel16(dy, du, dv, matrix.m[1], 128);
    const __m256i cr = channel16(dy, du, dv, matrix.m[2], 128);
    const __m256i a = row.alpha ? _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row.alpha + x)))
                                : opaque;
    // Words are Y U V A from the top byte: 16-bit halves (V << 8 | A) and (Y << 8 | U).
    const __m256i low = _mm256_or_si256(a, _mm256_slli_epi16(cr, 8));
    const __m256i high = _mm256_or_si256(cb, _mm256_slli_epi16(y, 8));
    const __m256i w0 = _mm256_unpacklo_epi16(low, high);  // pixels 0-3 | 8-11
    const __m256i w1 = _mm256_unpackhi_epi16(low, high);  // pixels 4-7 | 12-15
    storeWords(out + x, _mm256_permute2x128_si256(w0, w1, 0x20), stream);
    storeWords(out + x + 8, _mm256_permute2x128_si256(w0, w1, 0x31), stream);
  }
}
