// The turned-pixel rule four columns at a time with AVX2. Each lane runs the very
// operations of sampleWord in the same order (IEEE doubles, no fused multiply-add), so
// the words are the same; groups that touch the source's edge band go to sampleWord.
#include <immintrin.h>

#include "geometry/rotate_sample.h"

// Lets single functions use AVX2 whatever the rest of the file is built for; helpers that call
// AVX2 intrinsics need it as well, or those cannot be inlined into them. It does not turn on FMA,
// whose fused results would round differently from sampleWord's.
#define MO3_AVX2 __attribute__((target("avx2")))

namespace {

// The running sums of the rule over the neighbours.
struct Sums {
  // total gathers only the weights of neighbours whose alpha is not 0 and later divides luma, blue
  // and red; alpha is never divided.
  __m256d total, luma, blue, red, alpha;
};

// The conversion is signed and exact for what is passed here, bytes 0 .. 255 and differences -128
// .. 127.
MO3_AVX2 inline __m256d toDoubles(__m128i values) { return _mm256_cvtepi32_pd(values); }

// Adds one neighbour of four samples, its words and weights: its alpha weighs in
// always, its colour only where that alpha is not 0; U and V count less 128.
MO3_AVX2 inline void addNeighbour(Sums* s, __m128i words, __m256d weight) {
  const __m128i byte = _mm_set1_epi32(0xFF);
  const __m128i middle = _mm_set1_epi32(128);
  const __m256d alpha = toDoubles(_mm_and_si128(words, byte));
  // The comparison yields all ones or all zeros per lane, so the and keeps the weight or makes it
  // 0.0 without a branch.
  const __m256d c = _mm256_and_pd(weight, _mm256_cmp_pd(alpha, _mm256_setzero_pd(), _CMP_NEQ_OQ));
  s->total = _mm256_add_pd(s->total, c);
  s->luma = _mm256_add_pd(s->luma, _mm256_mul_pd(c, toDoubles(_mm_srli_epi32(words, 24))));
  s->blue = _mm256_add_pd(s->blue, _mm256_mul_pd(c, toDoubles(_mm_sub_epi32(
                                                     _mm_and_si128(_mm_srli_epi32(words, 16), byte), middle))));
  s->red = _mm256_add_pd(s->red, _mm256_mul_pd(c, toDoubles(_mm_sub_epi32(
                                                   _mm_and_si128(_mm_srli_epi32(words, 8), byte), middle))));
  s->alpha = _mm256_add_pd(s->alpha, _mm256_mul_pd(weight, alpha));
}

}  // namespace

// Fills whole groups of four and returns the first column left over, at most three short of end:
// begin 10 and end 21 fill 10 .. 17 and return 18.
MO3_AVX2 int32_t rotateColumnsAvx2(YuvaView source, uint32_t* out, const RotationMap& m, int32_t i,
                                   int32_t begin, int32_t end) {
  // The arguments run from the highest lane down, so lane 0 gets column j and the final store
  // writes the words in column order.
  const __m256d lanes = _mm256_set_pd(3, 2, 1, 0);
  const __m256d zero = _mm256_setzero_pd();
  const __m256d one = _mm256_set1_pd(1);
  const __m256d middle = _mm256_set1_pd(128);
  const __m256d centreX = _mm256_set1_pd(m.centreX);
  const __m256d centreY = _mm256_set1_pd(m.centreY);
  const __m256d shiftX = _mm256_set1_pd(m.shiftX);
  const __m256d resultAspect = _mm256_set1_pd(m.resultAspect);
  const bool squareResult = m.resultAspect == 1.0;
  const __m256d sourceAspect = _mm256_set1_pd(m.sourceAspect);
  const __m256d cosTheta = _mm256_set1_pd(m.cosTheta);
  const __m256d sinTheta = _mm256_set1_pd(m.sinTheta);
  const double yr = i - m.centreY - m.shiftY;
  const __m256d rowSin = _mm256_set1_pd(yr * m.sinTheta);
  const __m256d rowCos = _mm256_set1_pd(yr * m.cosTheta);
  // Compared with a strict less-than, so that the neighbour one further on still exists: at width
  // 10 the last column accepted is 8, whose right neighbour is 9.
  const __m256d lastX = _mm256_set1_pd(source.width - 1);
  const __m256d lastY = _mm256_set1_pd(source.height - 1);
  const __m128i width = _mm_set1_epi32(source.width);
  const auto* pixels = reinterpret_cast<const int*>(source.pixels);
  int32_t j = begin;
  for (; j + 4 <= end; j += 4) {
    const __m256d column = _mm256_add_pd(_mm256_set1_pd(j), lanes);
    const __m256d offset = _mm256_sub_pd(_mm256_sub_pd(column, centreX), shiftX);
    // Dividing by 1.0 changes nothing, so square result pixels skip the division.
    const __m256d xr = squareResult ? offset : _mm256_div_pd(offset, resultAspect);
    const __m256d x = _mm256_add_pd(
        _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(xr, cosTheta), rowSin), sourceAspect), centreX);
    const __m256d y = _mm256_add_pd(_mm256_sub_pd(rowCos, _mm256_mul_pd(xr, sinTheta)), centreY);
    const __m256d fl = _mm256_floor_pd(x);
    const __m256d fk = _mm256_floor_pd(y);
    const __m256d inside = _mm256_and_pd(
        _mm256_and_pd(_mm256_cmp_pd(fl, zero, _CMP_GE_OQ), _mm256_cmp_pd(fl, lastX, _CMP_LT_OQ)),
        _mm256_and_pd(_mm256_cmp_pd(fk, zero, _CMP_GE_OQ), _mm256_cmp_pd(fk, lastY, _CMP_LT_OQ)));
    // The gathers below are unmasked, so one lane with a neighbour off the source would read
    // outside the pixels; the whole group is sampled singly instead.
    if (_mm256_movemask_pd(inside) != 0xF) {
      alignas(32) double xs[4], ys[4];
      _mm256_store_pd(xs, x);
      _mm256_store_pd(ys, y);
      for (int q = 0; q < 4; ++q) out[j + q] = sampleWord(source, xs[q], ys[q]);
      continue;
    }
    // Rows must lie width words apart with no gap. At width 10, x = 3.25 and y = 2.5 give index 23
    // and, in the order added below, weights 0.375, 0.125, 0.375 and 0.125.
    const __m128i index = _mm_add_epi32(_mm_mullo_epi32(_mm256_cvttpd_epi32(fk), width),
                                        _mm256_cvttpd_epi32(fl));
    const __m256d fx = _mm256_sub_pd(x, fl);
    const __m256d fy = _mm256_sub_pd(y, fk);
    const __m256d restX = _mm256_sub_pd(one, fx);
    const __m256d restY = _mm256_sub_pd(one, fy);
    Sums sums{zero, zero, zero, zero, zero};
    // The order of the four calls is that of bilinearWord's loop; another order could round the
    // sums differently.
    addNeighbour(&sums, _mm_i32gather_epi32(pixels, index, 4), _mm256_mul_pd(restX, restY));
    addNeighbour(&sums, _mm_i32gather_epi32(pixels + 1, index, 4), _mm256_mul_pd(fx, restY));
    addNeighbour(&sums, _mm_i32gather_epi32(pixels + source.width, index, 4), _mm256_mul_pd(restX, fy));
    addNeighbour(&sums, _mm_i32gather_epi32(pixels + source.width + 1, index, 4), _mm256_mul_pd(fx, fy));
    const __m256d total = sums.total;
    __m256d luma = sums.luma, blue = sums.blue, red = sums.red;
    const __m256d alpha = sums.alpha;
    const __m256d weighed = _mm256_cmp_pd(total, zero, _CMP_NEQ_OQ);
    // Where total is 0 the quotient is NaN, and the blend keeps the undivided sum, 0. Four
    // transparent neighbours thus give luma 0, U and V 128 and alpha 0.
    luma = _mm256_blendv_pd(luma, _mm256_div_pd(luma, total), weighed);
    blue = _mm256_blendv_pd(blue, _mm256_div_pd(blue, total), weighed);
    red = _mm256_blendv_pd(red, _mm256_div_pd(red, total), weighed);
    // 128 goes back on before truncating, as in bilinearWord: a blue of -0.5 becomes 127, while
    // truncating first would give 128.
    const __m128i word = _mm_or_si128(
        _mm_or_si128(_mm_slli_epi32(_mm256_cvttpd_epi32(luma), 24),
                     _mm_slli_epi32(_mm256_cvttpd_epi32(_mm256_add_pd(blue, middle)), 16)),
        _mm_or_si128(_mm_slli_epi32(_mm256_cvttpd_epi32(_mm256_add_pd(red, middle)), 8),
                     _mm256_cvttpd_epi32(alpha)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), word);
  }
  return j;
}
