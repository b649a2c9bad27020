// Blocks three pixels wide, eight blocks at a time with AVX2. The block's rows are
// added as 16-bit lanes, four to a pixel; a 256-bit register then holds four pixels'
// column sums, and three such registers the twelve columns of four blocks, which a
// few shuffles line up so that two additions give the four blocks' sums.
#include <immintrin.h>

#include "op/area_average.h"

#define MO3_AVX2 __attribute__((target("avx2")))

namespace {

// The sums of four blocks from the column sums of their twelve pixels, c0 .. c11 in
// x = (c0 c1 | c2 c3), y = (c4 c5 | c6 c7), z = (c8 c9 | c10 c11), one pixel in each
// 64-bit element; `|` parts the 128-bit halves.
MO3_AVX2 inline __m256i blockSums(__m256i x, __m256i y, __m256i z) {
  const __m256i outer = _mm256_blend_epi32(x, y, 0xF0);          // c0 c1 | c6 c7
  const __m256i inner = _mm256_permute2x128_si256(x, z, 0x21);   // c2 c3 | c8 c9
  const __m256i rest = _mm256_blend_epi32(y, z, 0xF0);           // c4 c5 | c10 c11
  const __m256i middle = _mm256_alignr_epi8(rest, inner, 8);     // c3 c4 | c9 c10
  const __m256i third = _mm256_blend_epi32(inner, rest, 0xCC);   // c2 c5 | c8 c11
  const __m256i pairs = _mm256_add_epi16(_mm256_unpacklo_epi64(outer, middle),   // c0 c3 | c6 c9
                                         _mm256_unpackhi_epi64(outer, middle));  // c1 c4 | c7 c10
  return _mm256_add_epi16(pairs, third);
}

// The row's blocks; kRows, where not 0, is blockRows known at compile time, which lets
// the compiler unroll the block's rows (3 x 3 blocks run a fifth faster so).
template <int32_t kRows>
MO3_AVX2 int32_t blocksOfRow(const PixelView& from, const PixelView& to, int32_t y, int32_t blockRows,
                             __m256i rounding, __m256i factor) {
  const int32_t rows = kRows ? kRows : blockRows;
  const uint8_t* top = from.row(y * rows);
  uint8_t* out = to.row(y);
  // A 3840 x 2160 source does not stay in the cache, and the processor's own fetching
  // of the block's rows side by side leaves the loop waiting on memory. The next
  // block's rows follow this block's in memory: fetched into the cache as one run, a
  // share a step, they come faster than as runs side by side.
  const uint8_t* next = top + static_cast<ptrdiff_t>(rows) * from.lineStride;
  const ptrdiff_t fetchStep =
      to.width >= 8 ? (rows * from.lineStride / (to.width / 8) + 63) & ~ptrdiff_t{63} : 0;
  int32_t x = 0;
  for (; x + 8 <= to.width; x += 8, next += fetchStep) {
    for (ptrdiff_t k = 0; k < fetchStep; k += 64)
      _mm_prefetch(reinterpret_cast<const char*>(next + k), _MM_HINT_T2);
    // 24 source pixels, 96 bytes of each row, as 16-bit sums.
    __m256i column[6];
#pragma GCC unroll 6
    for (__m256i& c : column) c = _mm256_setzero_si256();
    const uint8_t* in = top + x * 12;
#pragma GCC unroll 4
    for (int32_t r = 0; r < rows; ++r, in += from.lineStride) {
#pragma GCC unroll 6
      for (int i = 0; i < 6; ++i)
        column[i] = _mm256_add_epi16(
            column[i], _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * i))));
    }
    const __m256i low = _mm256_mulhi_epu16(
        _mm256_add_epi16(blockSums(column[0], column[1], column[2]), rounding), factor);
    const __m256i high = _mm256_mulhi_epu16(
        _mm256_add_epi16(blockSums(column[3], column[4], column[5]), rounding), factor);
    // Packing works within halves: blocks 0 1 4 5 | 2 3 6 7, put back in order.
    const __m256i means = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), means);
  }
  return x;
}

}  // namespace

MO3_AVX2 int32_t areaAverage3WideAvx2(const PixelView& from, const PixelView& to, int32_t y,
                                      int32_t blockRows, uint16_t half, uint16_t multiplier) {
  const __m256i rounding = _mm256_set1_epi16(static_cast<int16_t>(half));
  const __m256i factor = _mm256_set1_epi16(static_cast<int16_t>(multiplier));
  return blockRows == 3 ? blocksOfRow<3>(from, to, y, blockRows, rounding, factor)
                        : blocksOfRow<0>(from, to, y, blockRows, rounding, factor);
}
