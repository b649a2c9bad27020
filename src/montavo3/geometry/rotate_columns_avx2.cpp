// The column kernels with AVX2: colour rows sixteen columns at a time, four registers of
// four, and 8-bit and 16-bit rows eight at a time, two registers of four.
#include <immintrin.h>

#include <cstdint>

#include "geometry/rotate_sample.h"


namespace {

// Four lanes: doubles in a 256-bit register, their 32-bit integers in a 128-bit one,
// and masks as doubles of all ones or all zeros.
struct Avx2Lanes {
  static constexpr int kCount = 4;
  using Doubles = __m256d;
  using Ints = __m128i;
  using Mask = __m256d;

  static Doubles all(double v) { return _mm256_set1_pd(v); }
  static Ints all(int32_t v) { return _mm_set1_epi32(v); }
  // Lane q holds j + q, so columns(8) gives 8, 9, 10, 11.
  static Doubles columns(int32_t j) { return _mm256_add_pd(_mm256_set1_pd(j), _mm256_setr_pd(0, 1, 2, 3)); }

  static Doubles add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
  static Doubles sub(Doubles a, Doubles b) { return _mm256_sub_pd(a, b); }
  static Doubles mul(Doubles a, Doubles b) { return _mm256_mul_pd(a, b); }
  static Doubles div(Doubles a, Doubles b) { return _mm256_div_pd(a, b); }
  static Doubles floor(Doubles a) { return _mm256_floor_pd(a); }
  // The division runs in all four lanes and the blend then puts x back where m is clear. A zero t
  // there does no harm: x = 6, t = 0 divides to infinity, but the lane comes out as 6.
  static Doubles divideWhere(Mask m, Doubles x, Doubles t) {
    return _mm256_blendv_pd(x, _mm256_div_pd(x, t), m);
  }

  // The three comparisons are ordered, so a NaN in either operand gives a clear lane. That holds
  // for notEqual too, unlike the != of C++, which is true for NaN.
  static Mask less(Doubles a, Doubles b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static Mask atLeast(Doubles a, Doubles b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  static Mask notEqual(Doubles a, Doubles b) { return _mm256_cmp_pd(a, b, _CMP_NEQ_OQ); }
  static Mask both(Mask a, Mask b) { return _mm256_and_pd(a, b); }
  // Lanes 0 to n - 1 are set: n = 3 sets lanes 0, 1 and 2. Any n of 4 or more sets all and any n
  // of 0 or less sets none, which PairOf relies on when it passes n - 4 for its upper half.
  static Mask first(int32_t n) { return less(_mm256_setr_pd(0, 1, 2, 3), _mm256_set1_pd(n)); }
  static unsigned bits(Mask m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
  // The cast to float changes no bits; it is there because movemask_ps collects one sign bit per
  // 32-bit lane, and an equal lane is all ones.
  static unsigned equalBits(Ints a, Ints b) {
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, b))));
  }
  // Narrows each 64-bit mask lane to 32 bits by taking its even-numbered half, so that it can mask
  // integer lanes. Both halves of a lane are alike, so nothing is lost; the repeated upper indices
  // only fill the part that the cast drops.
  static Ints lanesOf(Mask m) {
    return _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(_mm256_castpd_si256(m), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
  }
  // blendv takes its second operand where the mask is set, hence b before a: the result is a where
  // m is set and b elsewhere.
  static Doubles select(Mask m, Doubles a, Doubles b) { return _mm256_blendv_pd(b, a, m); }

  // Rounds towards zero like the casts in bilinearWord, so 3.9 gives 3 and -3.9 gives -3. A value
  // that does not fit an int32_t, or a NaN, gives 0x80000000.
  static Ints truncate(Doubles a) { return _mm256_cvttpd_epi32(a); }
  static Doubles toDoubles(Ints a) { return _mm256_cvtepi32_pd(a); }
  static Ints add(Ints a, Ints b) { return _mm_add_epi32(a, b); }
  static Ints sub(Ints a, Ints b) { return _mm_sub_epi32(a, b); }
  static Ints mulLow(Ints a, Ints b) { return _mm_mullo_epi32(a, b); }
  static Ints bitAnd(Ints a, Ints b) { return _mm_and_si128(a, b); }
  static Ints bitOr(Ints a, Ints b) { return _mm_or_si128(a, b); }
  template <int n>
  static Ints shiftLeft(Ints a) { return _mm_slli_epi32(a, n); }
  // The shift is logical: zeros enter from the left even when the lane is negative as an int, so
  // the top byte of a word comes out as 0 to 255.
  template <int n>
  static Ints shiftRight(Ints a) { return _mm_srli_epi32(a, n); }

  // Lanes clear in m read no memory and give 0, so their index may point outside the picture.
  // Scale 4 makes index count words, not bytes.
  static Ints gather(const uint32_t* base, Ints index, Mask m) {
    return _mm_mask_i32gather_epi32(_mm_setzero_si128(), reinterpret_cast<const int*>(base), index,
                                    lanesOf(m), 4);
  }
  // The words at index and index + 1 of each lane, as one 64-bit read. Gathers are slow
  // on AMD processors, so when every lane reads, the reads are plain loads.
  static void gatherPair(const uint32_t* base, Ints index, Mask m, Ints* left, Ints* right) {
    __m256i pairs;
    // The plain loads read every lane whatever its mask, so they may run only when all four lanes
    // are live; a masked-off index need not be readable.
    if (bits(m) == 0xF) {
      alignas(16) int32_t at[kCount];
      _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
      pairs = _mm256_setr_epi64x(wordPairAt(base, at[0]), wordPairAt(base, at[1]), wordPairAt(base, at[2]),
                                 wordPairAt(base, at[3]));
    } else {
      // The scale stays 4 although each read is 8 bytes, because index counts words: index 5 reads
      // words 5 and 6, the first landing in the low half of its lane. Both words must be readable
      // in a live lane. The mask needs no narrowing here, as its lanes are already 64 bits wide.
      pairs = _mm256_mask_i32gather_epi64(_mm256_setzero_si256(), reinterpret_cast<const long long*>(base), index,
                                          _mm256_castpd_si256(m), 4);
    }
    *left = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(pairs, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
    *right = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(pairs, _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7)));
  }
  // Lanes clear in live leave their pixels in out untouched, so a group may reach past the last
  // column to be written. out needs no alignment in either branch.
  static void store(uint32_t* out, Ints v, Mask live) {
    if (bits(live) == 0xF) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    else _mm_maskstore_epi32(reinterpret_cast<int*>(out), lanesOf(live), v);
  }
  // An aligned store: out must lie on a 32-byte boundary, and on a 16-byte one for the int32_t
  // overload below.
  static void store(double* out, Doubles v) { _mm256_store_pd(out, v); }
  static void store(int32_t* out, Ints v) { _mm_store_si128(reinterpret_cast<__m128i*>(out), v); }
};

}  // namespace

#include "geometry/rotate_columns.h"
#include "geometry/rotate_lane_pairs.h"

// Two nested pairs make 4 * 2 * 2 = 16 lanes a step.
int32_t wordColumnsAvx2(YuvaView source, uint32_t* out, const RotationMap& map, int32_t i, int32_t begin,
                        int32_t end) {
  return wordColumns<PairOf<PairOf<Avx2Lanes>>>(source, out, map, i, begin, end);
}

int32_t nearestColumnsAvx2(MaskView source, uint8_t* out, const RotationMap& map, int32_t i, int32_t begin,
                           int32_t end) {
  return nearestColumns<PairOf<Avx2Lanes>>(source, out, map, i, begin, end);
}

int32_t nearestColumnsAvx2(PlaneView<uint16_t> source, uint16_t* out, const RotationMap& map, int32_t i,
                           int32_t begin, int32_t end) {
  return nearestColumns<PairOf<Avx2Lanes>>(source, out, map, i, begin, end);
}

