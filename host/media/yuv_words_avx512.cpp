// Thirty-two pixels a step with AVX-512BW, the same arithmetic as the plain chunk code:
// colour values 16 times their size in 16-bit lanes, the matrix as pairs of 16-bit
// products summed into 32 bits (madd), one rounding, then clamped and packed into words.
// The rounding and the channel's base ride in the madd as a product of their own: V is
// paired with 16384 and the matrix entry beside m2 is (2^17 + base 2^18) / 16384.
#include "media/yuv_words_avx512.h"

#include <immintrin.h>

#define MO3_AVX512 __attribute__((target("avx2,avx512f,avx512bw")))

// GCC 12 takes the undefined register its AVX-512 intrinsics start from for an
// uninitialised variable.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

// Sixteen bytes from p as 16-bit lanes.
MO3_AVX512 inline __m256i load16(const uint8_t* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Thirty-two bytes from p as 16-bit lanes.
MO3_AVX512 inline __m512i load32(const uint8_t* p) {
  return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}

// 3 near + far at sixteen columns from j: the vertical weights, 4 times the value.
MO3_AVX512 inline __m256i vertical16(const uint8_t* near, const uint8_t* far, int32_t j) {
  const __m256i n = load16(near + j);
  return _mm256_add_epi16(_mm256_add_epi16(n, _mm256_add_epi16(n, n)), load16(far + j));
}

// The colour of pixels x .. x + 31, 16 times its value. `interleave` takes the 16-bit
// lanes of two vectors in turn: the even pixels' values and the odd ones'.
MO3_AVX512 inline __m512i colour32(const uint8_t* near, const uint8_t* far, int shiftX, bool centred,
                                   int32_t x, __m512i interleave) {
  if (!shiftX) {
    const __m512i n = load32(near + x);
    return _mm512_slli_epi16(_mm512_add_epi16(_mm512_add_epi16(n, _mm512_add_epi16(n, n)), load32(far + x)), 2);
  }
  const int32_t j = x / 2;
  const __m256i v = vertical16(near, far, j), next = vertical16(near, far, j + 1);
  __m256i even, odd;
  if (centred) {
    const __m256i v3 = _mm256_add_epi16(v, _mm256_add_epi16(v, v));
    even = _mm256_add_epi16(v3, vertical16(near, far, j - 1));
    odd = _mm256_add_epi16(v3, next);
  } else {
    even = _mm256_slli_epi16(v, 2);
    odd = _mm256_slli_epi16(_mm256_add_epi16(v, next), 1);
  }
  return _mm512_permutex2var_epi16(_mm512_zextsi256_si512(even), interleave, _mm512_zextsi256_si512(odd));
}

// A 32-bit lane of two 16-bit values, low first.
constexpr int32_t pair(int32_t low, int32_t high) {
  return static_cast<int32_t>(static_cast<uint32_t>(high) << 16 | (static_cast<uint32_t>(low) & 0xFFFF));
}

// What V is paired with, and the entry beside m2 that turns it into 2^17 + base 2^18.
constexpr int32_t kRoundingLane = 16384;
constexpr int32_t baseEntry(int32_t base) { return ((1 << 17) + (base << 18)) / kRoundingLane; }

// One output channel of the 32 pixels, (m0 dy + m1 du + m2 dv + 2^17) >> 18 plus its
// base, from the (dy, du) and (dv, 16384) pairs of the pixels in the low and the high
// halves of the 128-bit lanes; 16-bit lanes in the pixels' order.
MO3_AVX512 inline __m512i channel32(__m512i yuLow, __m512i yuHigh, __m512i v1Low, __m512i v1High,
                                    const int32_t* m, int32_t base) {
  const __m512i m01 = _mm512_set1_epi32(pair(m[0], m[1]));
  const __m512i m2b = _mm512_set1_epi32(pair(m[2], baseEntry(base)));
  const __m512i low = _mm512_add_epi32(_mm512_madd_epi16(yuLow, m01), _mm512_madd_epi16(v1Low, m2b));
  const __m512i high = _mm512_add_epi32(_mm512_madd_epi16(yuHigh, m01), _mm512_madd_epi16(v1High, m2b));
  // packs keeps each 128-bit lane's order: its pixels 0-3, then 4-7.
  return _mm512_packs_epi32(_mm512_srai_epi32(low, 18), _mm512_srai_epi32(high, 18));
}

// The 16-bit lanes of the even pixels' vector, then the odd ones', in the pixels' order.
alignas(64) constexpr uint16_t kInterleave[32] = {0,  32, 1,  33, 2,  34, 3,  35, 4,  36, 5,
                                                  37, 6,  38, 7,  39, 8,  40, 9,  41, 10, 42,
                                                  11, 43, 12, 44, 13, 45, 14, 46, 15, 47};
// The 128-bit lanes of the words of pixels 0-3 | 8-11 | 16-19 | 24-27 and of 4-7 | 12-15 |
// 20-23 | 28-31 (as 64-bit lanes), back in the pixels' order: pixels 0-15, then 16-31.
alignas(64) constexpr int64_t kFirstWords[8] = {0, 1, 8, 9, 2, 3, 10, 11};
alignas(64) constexpr int64_t kSecondWords[8] = {4, 5, 12, 13, 6, 7, 14, 15};

// Sixteen words to p, past the cache with `stream` (p then 64-byte aligned).
MO3_AVX512 inline void storeWords(uint32_t* p, __m512i words, bool stream) {
  if (stream) _mm512_stream_si512(reinterpret_cast<__m512i*>(p), words);
  else _mm512_storeu_si512(p, words);
}

}  // namespace

MO3_AVX512 void yuvRowAvx512(const YuvRow& row, const YuvMatrix& matrix, int32_t x0, int32_t x1,
                             uint32_t* out) {
  const __m512i interleave = _mm512_load_si512(kInterleave);
  const __m512i firstWords = _mm512_load_si512(kFirstWords), secondWords = _mm512_load_si512(kSecondWords);
  const __m512i offset = _mm512_set1_epi16(static_cast<int16_t>(matrix.lumaOffset));
  const __m512i middle = _mm512_set1_epi16(16 * 128);
  const __m512i rounding = _mm512_set1_epi16(kRoundingLane);
  const __m512i opaque = _mm512_set1_epi16(255);
  // Each step writes two whole cache lines when the first is aligned.
  const bool stream = row.streamed && reinterpret_cast<uintptr_t>(out + x0) % 64 == 0;
  for (int32_t x = x0; x < x1; x += 32) {
    const __m512i dy = _mm512_slli_epi16(_mm512_sub_epi16(load32(row.luma + x), offset), 4);
    const __m512i du = _mm512_sub_epi16(colour32(row.near[0], row.far[0], row.shiftX, row.centred, x, interleave), middle);
    const __m512i dv = _mm512_sub_epi16(colour32(row.near[1], row.far[1], row.shiftX, row.centred, x, interleave), middle);
    const __m512i yuLow = _mm512_unpacklo_epi16(dy, du), yuHigh = _mm512_unpackhi_epi16(dy, du);
    const __m512i v1Low = _mm512_unpacklo_epi16(dv, rounding), v1High = _mm512_unpackhi_epi16(dv, rounding);
    const __m512i y = channel32(yuLow, yuHigh, v1Low, v1High, matrix.m[0], 16);
    const __m512i cb = channel32(yuLow, yuHigh, v1Low, v1High, matrix.m[1], 128);
    const __m512i cr = channel32(yuLow, yuHigh, v1Low, v1High, matrix.m[2], 128);
    const __m512i a = row.alpha ? load32(row.alpha + x) : opaque;
    // Bytes clamped to 0-255: A and V, U and Y of each lane's eight pixels, then
    // interleaved into words, Y U V A from the top byte.
    const __m512i av = _mm512_packus_epi16(a, cr), uy = _mm512_packus_epi16(cb, y);
    const __m512i au = _mm512_unpacklo_epi8(av, uy), vy = _mm512_unpackhi_epi8(av, uy);
    const __m512i w0 = _mm512_unpacklo_epi8(au, vy);  // pixels 0-3 | 8-11 | 16-19 | 24-27
    const __m512i w1 = _mm512_unpackhi_epi8(au, vy);  // pixels 4-7 | 12-15 | 20-23 | 28-31
    storeWords(out + x, _mm512_permutex2var_epi64(w0, firstWords, w1), stream);
    storeWords(out + x + 16, _mm512_permutex2var_epi64(w0, secondWords, w1), stream);
  }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
