// Two registers of a lane set L taken as one set of twice the lanes. The kernels of
// rotate_columns.h then work on two independent groups of columns at once, whose
// instructions interleave: one group alone waits on its reads and divisions with too
// little else to do. The bilinear kernel takes a pair of pairs, four groups, for the
// same reason. Include it where rotate_columns.h may be included.
#pragma once

#include <cstdint>

// Offers the same static operations as L on twice the lanes by applying each one to a low and a
// high half. Since the interface is unchanged, a PairOf can itself be the L of another PairOf, and
// a kernel written against it needs no change. The low half stands for the earlier columns; column
// numbers, lane counts, mask bits and output addresses of the high half are therefore shifted by
// L::kCount. All else is lane by lane, and no state is kept between calls.
template <class L>
struct PairOf {
  static constexpr int kCount = 2 * L::kCount;
  struct Doubles {
    typename L::Doubles low, high;
  };
  struct Ints {
    typename L::Ints low, high;
  };
  struct Mask {
    typename L::Mask low, high;
  };

  static Doubles all(double v) { return {L::all(v), L::all(v)}; }
  static Ints all(int32_t v) { return {L::all(v), L::all(v)}; }
  // With four lanes in L, columns(16) gives 16 to 19 in low and 20 to 23 in high.
  static Doubles columns(int32_t j) { return {L::columns(j), L::columns(j + L::kCount)}; }

  static Doubles add(Doubles a, Doubles b) { return {L::add(a.low, b.low), L::add(a.high, b.high)}; }
  static Doubles sub(Doubles a, Doubles b) { return {L::sub(a.low, b.low), L::sub(a.high, b.high)}; }
  static Doubles mul(Doubles a, Doubles b) { return {L::mul(a.low, b.low), L::mul(a.high, b.high)}; }
  static Doubles div(Doubles a, Doubles b) { return {L::div(a.low, b.low), L::div(a.high, b.high)}; }
  static Doubles floor(Doubles a) { return {L::floor(a.low), L::floor(a.high)}; }
  static Doubles divideWhere(Mask m, Doubles x, Doubles t) {
    return {L::divideWhere(m.low, x.low, t.low), L::divideWhere(m.high, x.high, t.high)};
  }

  static Mask less(Doubles a, Doubles b) { return {L::less(a.low, b.low), L::less(a.high, b.high)}; }
  static Mask atLeast(Doubles a, Doubles b) { return {L::atLeast(a.low, b.low), L::atLeast(a.high, b.high)}; }
  static Mask notEqual(Doubles a, Doubles b) {
    return {L::notEqual(a.low, b.low), L::notEqual(a.high, b.high)};
  }
  static Mask both(Mask a, Mask b) { return {L::both(a.low, b.low), L::both(a.high, b.high)}; }
  // L::first must accept counts below 0 and above its own lanes. With four lanes in L, n = 6 fills
  // low and sets two lanes of high, while n = 3 sets three lanes of low and passes -1 for high.
  static Mask first(int32_t n) { return {L::first(n), L::first(n - L::kCount)}; }
  // The shift binds tighter than the |, so the bits of high land above those of low: with four
  // lanes in L, low = 3 and high = 1 give 0x13. Two levels over eight lanes use all 32 bits of the
  // unsigned, so a further level would not fit.
  static unsigned bits(Mask m) { return L::bits(m.low) | L::bits(m.high) << L::kCount; }
  static unsigned equalBits(Ints a, Ints b) {
    return L::equalBits(a.low, b.low) | L::equalBits(a.high, b.high) << L::kCount;
  }
  static Ints lanesOf(Mask m) { return {L::lanesOf(m.low), L::lanesOf(m.high)}; }
  static Doubles select(Mask m, Doubles a, Doubles b) {
    return {L::select(m.low, a.low, b.low), L::select(m.high, a.high, b.high)};
  }

  static Ints truncate(Doubles a) { return {L::truncate(a.low), L::truncate(a.high)}; }
  static Doubles toDoubles(Ints a) { return {L::toDoubles(a.low), L::toDoubles(a.high)}; }
  static Ints add(Ints a, Ints b) { return {L::add(a.low, b.low), L::add(a.high, b.high)}; }
  static Ints sub(Ints a, Ints b) { return {L::sub(a.low, b.low), L::sub(a.high, b.high)}; }
  static Ints mulLow(Ints a, Ints b) { return {L::mulLow(a.low, b.low), L::mulLow(a.high, b.high)}; }
  static Ints bitAnd(Ints a, Ints b) { return {L::bitAnd(a.low, b.low), L::bitAnd(a.high, b.high)}; }
  static Ints bitOr(Ints a, Ints b) { return {L::bitOr(a.low, b.low), L::bitOr(a.high, b.high)}; }
  template <int n>
  static Ints shiftLeft(Ints a) {
    // The word template is required because L is a template parameter; without it the < would be
    // parsed as a comparison.
    return {L::template shiftLeft<n>(a.low), L::template shiftLeft<n>(a.high)};
  }
  template <int n>
  static Ints shiftRight(Ints a) {
    return {L::template shiftRight<n>(a.low), L::template shiftRight<n>(a.high)};
  }

  // Both halves take the same base, since the indices count from it and not from the first lane of
  // a half.
  static Ints gather(const uint32_t* base, Ints index, Mask m) {
    return {L::gather(base, index.low, m.low), L::gather(base, index.high, m.high)};
  }
  static void gatherPair(const uint32_t* base, Ints index, Mask m, Ints* left, Ints* right) {
    // Each half tests its own mask, so a full half still uses plain loads when the other, at the
    // edge of the source, has to gather.
    L::gatherPair(base, index.low, m.low, &left->low, &right->low);
    L::gatherPair(base, index.high, m.high, &left->high, &right->high);
  }
  // Each half receives its own part of live, so a group that ends within low writes nothing
  // through the second address.
  static void store(uint32_t* out, Ints v, Mask live) {
    L::store(out, v.low, live.low);
    L::store(out + L::kCount, v.high, live.high);
  }
  // If out is aligned for one register of the innermost set, so is every later part, because
  // L::kCount doubles fill whole registers: 4 doubles are 32 bytes. The int32_t overload works
  // likewise, with 4 ints to 16 bytes.
  static void store(double* out, Doubles v) {
    L::store(out, v.low);
    L::store(out + L::kCount, v.high);
  }
  static void store(int32_t* out, Ints v) {
    L::store(out, v.low);
    L::store(out + L::kCount, v.high);
  }
};
