// The AVX2 row kernels of alpha blending and layer opacity, and the exact division by
// 255 they share. Callers call the kernels only where cpuFeatures().avx2.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#define MO3_AVX2 __attribute__((target("avx2")))

// x / 255 truncated in every 16-bit lane, for any x up to 65535 (a byte times a byte is
// at most 65025): the high half of x * 0x8081, shifted right by 7, is
// floor(x * 32897 / 2^23). 32897 / 2^23 = 1/255 + 127 / (255 * 2^23), so for
// x = 255 q + r the error term r / 255 + x * 127 / (255 * 2^23) stays below 1 and the
// floor is q. Checked over every x in tests/render_blend_test.cpp.
MO3_AVX2 inline __m256i divideBy255(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<int16_t>(0x8081))), 7);
}

// blendOver of source[x] onto destination[x], eight at a time; returns how many
// columns it drew from 0 on (fewer than eight are left to the caller).
int32_t blendOverColumnsAvx2(const uint32_t* source, uint32_t* destination, int32_t width);
// fadedAlpha on the alpha of words[i], eight at a time; returns how many words it did
// from 0 on (fewer than eight are left to the caller).
size_t fadeAlphaWordsAvx2(uint32_t* words, size_t count, uint32_t opacity);
