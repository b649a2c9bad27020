// The column kernels with AVX-512: colour rows thirty-two columns at a time, four
// registers of eight, and 8-bit and 16-bit rows sixteen at a time, two registers of eight.
#include <immintrin.h>

#include <cstdint>

#include "geometry/rotate_sample.h"

// GCC 12 takes the undefined register its AVX-512 intrinsics start from for an
// uninitialised variable.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

// Eight lanes: doubles in a 512-bit register, their 32-bit integers in a 256-bit one,
// and masks in mask registers.
struct Avx512Lanes {
  static constexpr int kCount = 8;
  using Doubles = __m512d;
  using Ints = __m256i;
  using Mask = __mmask8;

  static Doubles all(double v) { return _mm512_set1_pd(v); }
  static Ints all(int32_t v) { return _mm256_set1_epi32(v); }
  // Lane q holds j + q, so columns(8) gives 8 to 15.
  static Doubles columns(int32_t j) {
    return _mm512_add_pd(_mm512_set1_pd(j), _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7));
  }

  static Doubles add(Doubles a, Doubles b) { return _mm512_add_pd(a, b); }
  static Doubles sub(Doubles a, Doubles b) { return _mm512_sub_pd(a, b); }
  static Doubles mul(Doubles a, Doubles b) { return _mm512_mul_pd(a, b); }
  static Doubles div(Doubles a, Doubles b) { return _mm512_div_pd(a, b); }
  // The upper four bits of the immediate, the number of binary fraction bits to keep, are 0 here,
  // so the rounding goes down to whole numbers: -0.25 gives -1.
  static Doubles floor(Doubles a) {
    return _mm512_roundscale_pd(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  }
  // Lanes clear in m are copied from the first argument, x, and are not divided, so a zero t there
  // has no effect.
  static Doubles divideWhere(Mask m, Doubles x, Doubles t) { return _mm512_mask_div_pd(x, m, x, t); }

  // The same ordered predicates as in Avx2Lanes, so that NaN clears a lane in both sets and they
  // choose the same pixels.
  static Mask less(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
  static Mask atLeast(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
  static Mask notEqual(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_NEQ_OQ); }
  // The & works on ints after promotion; the cast brings the result back to eight bits.
  static Mask both(Mask a, Mask b) { return static_cast<Mask>(a & b); }
  // n = 3 gives (1 << 3) - 1 = 7, lanes 0 to 2. The range tests come before the shift because n
  // may be negative or large, as when PairOf passes n - 8 for its upper half, and a shift by a
  // negative count or by 32 and more is undefined.
  static Mask first(int32_t n) { return static_cast<Mask>(n >= kCount ? 0xFF : n <= 0 ? 0 : (1u << n) - 1); }
  // The mask register already holds one bit per lane, lane 0 lowest, the form that movemask
  // produces for Avx2Lanes.
  static unsigned bits(Mask m) { return m; }
  static unsigned equalBits(Ints a, Ints b) { return _mm256_cmpeq_epi32_mask(a, b); }
  // Widens each mask bit to a 32-bit lane of all ones or all zeros, for use with bitAnd and bitOr.
  static Ints lanesOf(Mask m) { return _mm256_movm_epi32(m); }
  // The blend takes its second operand where the bit is set, hence b before a.
  static Doubles select(Mask m, Doubles a, Doubles b) { return _mm512_mask_blend_pd(m, b, a); }

  // Rounds towards zero, as the scalar casts do; a NaN or a value outside int32_t gives
  // 0x80000000.
  static Ints truncate(Doubles a) { return _mm512_cvttpd_epi32(a); }
  static Doubles toDoubles(Ints a) { return _mm512_cvtepi32_pd(a); }
  static Ints add(Ints a, Ints b) { return _mm256_add_epi32(a, b); }
  static Ints sub(Ints a, Ints b) { return _mm256_sub_epi32(a, b); }
  static Ints mulLow(Ints a, Ints b) { return _mm256_mullo_epi32(a, b); }
  static Ints bitAnd(Ints a, Ints b) { return _mm256_and_si256(a, b); }
  static Ints bitOr(Ints a, Ints b) { return _mm256_or_si256(a, b); }
  template <int n>
  static Ints shiftLeft(Ints a) { return _mm256_slli_epi32(a, n); }
  // Logical, so a lane with its top bit set is filled with zeros, not with copies of that bit.
  template <int n>
  static Ints shiftRight(Ints a) { return _mm256_srli_epi32(a, n); }

  // Clear lanes read nothing and give 0, the value sampleWord gives a neighbour outside the
  // source. The intrinsic wants the mask before the index and the base last but one, unlike the
  // AVX2 one.
  static Ints gather(const uint32_t* base, Ints index, Mask m) {
    return _mm256_mmask_i32gather_epi32(_mm256_setzero_si256(), m, index, base, 4);
  }
  // The words at index and index + 1 of each lane, as one 64-bit read. Gathers are slow
  // on AMD processors, so when every lane reads, the reads are plain loads.
  static void gatherPair(const uint32_t* base, Ints index, Mask m, Ints* left, Ints* right) {
    __m512i pairs;
    // The loads below ignore the mask, so a single dead lane, whose index may be unreadable, sends
    // the whole group to the masked gather.
    if (m == 0xFF) {
      alignas(32) int32_t at[kCount];
      _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
      // Each 64-bit lane has the word at index in its low half and the word at index + 1 in its
      // high half. The narrowing below keeps the low halves for left, and shifts by 32 first to
      // get right.
      pairs = _mm512_setr_epi64(wordPairAt(base, at[0]), wordPairAt(base, at[1]), wordPairAt(base, at[2]),
                                wordPairAt(base, at[3]), wordPairAt(base, at[4]), wordPairAt(base, at[5]),
                                wordPairAt(base, at[6]), wordPairAt(base, at[7]));
    } else {
      // Scale 4 with 8-byte reads: index steps in words, so neighbouring indices give overlapping
      // pairs.
      pairs = _mm512_mask_i32gather_epi64(_mm512_setzero_si512(), m, index, base, 4);
    }
    *left = _mm512_cvtepi64_epi32(pairs);
    *right = _mm512_cvtepi64_epi32(_mm512_srli_epi64(pairs, 32));
  }
  // One masked store serves full and partial groups alike, without the branch of Avx2Lanes. Pixels
  // of clear lanes keep their value, and an empty mask writes nothing.
  static void store(uint32_t* out, Ints v, Mask live) { _mm256_mask_storeu_epi32(out, live, v); }
  // Aligned stores: out must lie on a 64-byte boundary here and on a 32-byte one for the int32_t
  // overload.
  static void store(double* out, Doubles v) { _mm512_store_pd(out, v); }
  static void store(int32_t* out, Ints v) { _mm256_store_si256(reinterpret_cast<__m256i*>(out), v); }
};

}  // namespace

#include "geometry/rotate_columns.h"
#include "geometry/rotate_lane_pairs.h"

// Two nested pairs make 8 * 2 * 2 = 32 lanes a step.
int32_t wordColumnsAvx512(YuvaView source, uint32_t* out, const RotationMap& map, int32_t i, int32_t begin,
                          int32_t end) {
  return wordColumns<PairOf<PairOf<Avx512Lanes>>>(source, out, map, i, begin, end);
}

int32_t nearestColumnsAvx512(MaskView source, uint8_t* out, const RotationMap& map, int32_t i, int32_t begin,
                             int32_t end) {
  return nearestColumns<PairOf<Avx512Lanes>>(source, out, map, i, begin, end);
}

// The same lane set as for 8-bit pictures: the lanes carry coordinates and 32-bit words, so their
// number does not depend on the pixel size.
int32_t nearestColumnsAvx512(PlaneView<uint16_t> source, uint16_t* out, const RotationMap& map, int32_t i,
                             int32_t begin, int32_t end) {
  return nearestColumns<PairOf<Avx512Lanes>>(source, out, map, i, begin, end);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
