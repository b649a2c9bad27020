// The column kernels of turned pictures, written once over a set of vector lanes L
// (L::kCount columns at a time) and compiled for each instruction set by the file
// that defines L, which alone is compiled for that instruction set.
//
// Each lane runs the very operations of samplePoint, sampleWord and sampleNearest in
// their order (IEEE doubles, no fused multiply-add), so the values are the same. Lanes
// whose bilinear neighbours are not all inside the source go to sampleWord itself.
#pragma once

#include <cstdint>

#include "geometry/rotate_sample.h"

// The helpers below take vector registers by value; they must melt into the kernels.
#define MO3_LANES_INLINE inline __attribute__((always_inline))

// What the sample points of row i share: the map's terms in every lane, and the
// row's own yr sin and yr cos, which samplePoint computes alike for every column.
template <class L>
struct RowPoints {
  typename L::Doubles centreX, centreY, shiftX, resultAspect, sourceAspect, cosTheta, sinTheta;
  typename L::Doubles rowSin, rowCos;
  bool squareResult;
};

template <class L>
MO3_LANES_INLINE RowPoints<L> rowPoints(const RotationMap& m, int32_t i) {
  const double yr = i - m.centreY - m.shiftY;
  return {L::all(m.centreX),      L::all(m.centreY),       L::all(static_cast<double>(m.shiftX)),
          L::all(m.resultAspect), L::all(m.sourceAspect),  L::all(m.cosTheta),
          L::all(m.sinTheta),     L::all(yr * m.sinTheta), L::all(yr * m.cosTheta),
          m.resultAspect == 1.0};
}

// The sample points of columns j .. j + L::kCount - 1.
template <class L>
MO3_LANES_INLINE void samplePoints(const RowPoints<L>& p, int32_t j, typename L::Doubles* x,
                                   typename L::Doubles* y) {
  const auto offset = L::sub(L::sub(L::columns(j), p.centreX), p.shiftX);
  // Dividing by 1.0 changes nothing, so square result pixels skip the division.
  const auto xr = p.squareResult ? offset : L::div(offset, p.resultAspect);
  *x = L::add(L::mul(L::add(L::mul(xr, p.cosTheta), p.rowSin), p.sourceAspect), p.centreX);
  *y = L::add(L::sub(p.rowCos, L::mul(xr, p.sinTheta)), p.centreY);
}

// The running sums of the bilinear rule over the neighbours.
template <class L>
struct WordSums {
  typename L::Doubles total, luma, blue, red, alpha;
};

// Adds one neighbour of the lanes, its words and weights: its alpha weighs in always,
// its colour only where that alpha is not 0; U and V count less 128. With kOpaque every
// alpha is 255, so the colour weighs in always. The first neighbour (kFirst) starts the
// sums instead of being added to 0: the sums differ only where 0 + -0 would have made
// a 0 of U or V positive, and U and V get 128 added before they count.
template <class L, bool kOpaque, bool kFirst>
MO3_LANES_INLINE void addNeighbour(WordSums<L>* s, typename L::Ints words, typename L::Doubles weight) {
  const auto byte = L::all(int32_t{0xFF});
  const auto middle = L::all(int32_t{128});
  const auto zero = L::all(0.0);
  const auto sum = [](typename L::Doubles into, typename L::Doubles term) {
    return kFirst ? term : L::add(into, term);
  };
  typename L::Doubles alpha, c;
  if constexpr (kOpaque) {
    alpha = L::all(255.0);
    c = weight;
  } else {
    alpha = L::toDoubles(L::bitAnd(words, byte));
    c = L::select(L::notEqual(alpha, zero), weight, zero);
  }
  s->total = sum(s->total, c);
  s->luma = sum(s->luma, L::mul(c, L::toDoubles(L::template shiftRight<24>(words))));
  const auto blue = L::sub(L::bitAnd(L::template shiftRight<16>(words), byte), middle);
  const auto red = L::sub(L::bitAnd(L::template shiftRight<8>(words), byte), middle);
  s->blue = sum(s->blue, L::mul(c, L::toDoubles(blue)));
  s->red = sum(s->red, L::mul(c, L::toDoubles(red)));
  s->alpha = sum(s->alpha, L::mul(weight, alpha));
}

// The bilinear words of lanes from their four neighbour words p and bilinear weights w,
// both in the order of Neighbours. With kOpaque all neighbours are taken as opaque.
template <class L, bool kOpaque>
MO3_LANES_INLINE typename L::Ints weighedWords(const typename L::Ints (&p)[4], const typename L::Doubles (&w)[4]) {
  const auto zero = L::all(0.0);
  const auto middle = L::all(128.0);
  WordSums<L> s{zero, zero, zero, zero, zero};
  addNeighbour<L, kOpaque, true>(&s, p[0], w[0]);
  addNeighbour<L, kOpaque, false>(&s, p[1], w[1]);
  addNeighbour<L, kOpaque, false>(&s, p[2], w[2]);
  addNeighbour<L, kOpaque, false>(&s, p[3], w[3]);
  typename L::Doubles luma, blue, red;
  if constexpr (kOpaque) {
    // The total holds w[0] = (1 - fx) (1 - fy), which is not 0 for rests below 1.
    luma = L::div(s.luma, s.total);
    blue = L::div(s.blue, s.total);
    red = L::div(s.red, s.total);
  } else {
    const auto weighed = L::notEqual(s.total, zero);
    luma = L::divideWhere(weighed, s.luma, s.total);
    blue = L::divideWhere(weighed, s.blue, s.total);
    red = L::divideWhere(weighed, s.red, s.total);
  }
  return L::bitOr(L::bitOr(L::template shiftLeft<24>(L::truncate(luma)),
                           L::template shiftLeft<16>(L::truncate(L::add(blue, middle)))),
                  L::bitOr(L::template shiftLeft<8>(L::truncate(L::add(red, middle))), L::truncate(s.alpha)));
}

// The bilinear words of the lanes whose neighbours are all inside, from the floors of
// their sample points and the rests x - fl, y - fk; other lanes read nothing and hold
// no meaningful word.
template <class L>
MO3_LANES_INLINE typename L::Ints bilinearWords(YuvaView source, typename L::Doubles fl,
                                                typename L::Doubles fk, typename L::Doubles fx,
                                                typename L::Doubles fy, typename L::Mask inside) {
  const auto one = L::all(1.0);
  const auto byte = L::all(int32_t{0xFF});
  const auto index = L::add(L::mulLow(L::truncate(fk), L::all(source.width)), L::truncate(fl));
  const uint32_t* row = source.pixels;
  const uint32_t* next = source.pixels + source.width;
  const auto restX = L::sub(one, fx);
  const auto restY = L::sub(one, fy);
  // Each row's two neighbours lie side by side and come in one read.
  typename L::Ints p[4];
  L::gatherPair(row, index, inside, &p[0], &p[1]);
  L::gatherPair(next, index, inside, &p[2], &p[3]);
  const typename L::Doubles w[4] = {L::mul(restX, restY), L::mul(fx, restY), L::mul(restX, fy), L::mul(fx, fy)};
  // Opaque pictures mostly have lane groups whose read neighbours are all opaque, which
  // need no choice of colour weights.
  const auto alphas = L::bitAnd(L::bitAnd(L::bitAnd(p[0], p[1]), L::bitAnd(p[2], p[3])), byte);
  const bool opaque = (L::bits(inside) & ~L::equalBits(alphas, byte)) == 0;
  return opaque ? weighedWords<L, true>(p, w) : weighedWords<L, false>(p, w);
}

// Columns begin .. end - 1 of type-1 result row i; returns end.
template <class L>
int32_t wordColumns(YuvaView source, uint32_t* out, const RotationMap& m, int32_t i, int32_t begin,
                    int32_t end) {
  const RowPoints<L> points = rowPoints<L>(m, i);
  const auto zero = L::all(0.0);
  const auto lastX = L::all(source.width - 1.0);
  const auto lastY = L::all(source.height - 1.0);
  for (int32_t j = begin; j < end; j += L::kCount) {
    typename L::Doubles x, y;
    samplePoints(points, j, &x, &y);
    const auto fl = L::floor(x);
    const auto fk = L::floor(y);
    const auto live = L::first(end - j);  // the lanes before end
    const auto inside = L::both(L::both(live, L::both(L::atLeast(fl, zero), L::less(fl, lastX))),
                                L::both(L::atLeast(fk, zero), L::less(fk, lastY)));
    L::store(out + j, bilinearWords<L>(source, fl, fk, L::sub(x, fl), L::sub(y, fk), inside), live);
    // Live lanes with a neighbour off the source take the one-by-one rule, which also
    // gives their transparent black beyond the band.
    const unsigned edge = L::bits(live) & ~L::bits(inside);
    if (edge == 0) continue;
    alignas(64) double xs[L::kCount], ys[L::kCount];
    L::store(xs, x);
    L::store(ys, y);
    for (int q = 0; q < L::kCount; ++q)
      if (edge >> q & 1) out[j + q] = sampleWord(source, xs[q], ys[q]);
  }
  return end;
}

// Columns begin .. end - 1 of 8-bit or 16-bit result row i; returns end.
template <class L, class T>
int32_t nearestColumns(PlaneView<T> source, T* out, const RotationMap& m, int32_t i, int32_t begin,
                       int32_t end) {
  const RowPoints<L> points = rowPoints<L>(m, i);
  const auto zero = L::all(0.0);
  const auto width = L::all(static_cast<double>(source.width));
  const auto height = L::all(static_cast<double>(source.height));
  for (int32_t j = begin; j < end; j += L::kCount) {
    typename L::Doubles x, y;
    samplePoints(points, j, &x, &y);
    const auto fl = L::floor(x);
    const auto fk = L::floor(y);
    const auto inside = L::both(L::both(L::atLeast(fl, zero), L::less(fl, width)),
                                L::both(L::atLeast(fk, zero), L::less(fk, height)));
    // Points off the source read its first pixel; their lanes are cleared after.
    const auto keep = L::lanesOf(inside);
    alignas(64) int32_t at[L::kCount], kept[L::kCount];
    L::store(at, L::bitAnd(L::add(L::mulLow(L::truncate(fk), L::all(source.width)), L::truncate(fl)), keep));
    L::store(kept, keep);
    const int32_t count = end - j < L::kCount ? end - j : L::kCount;
    for (int32_t q = 0; q < count; ++q) out[j + q] = static_cast<T>(source.pixels[at[q]] & kept[q]);
  }
  return end;
}
