// The rules of one turned pixel, bilinear for colour and nearest for 8-bit and 16-bit
// pictures, shared by the row kernels of rotate_rows.cpp and their vector versions so
// that both give the same values. The helpers are static: the vector files build
// their own copies for their instruction sets, which must not replace the plain ones.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "geometry/rotate.h"
#include "pixels/yuva_word.h"

// The four source pixels around a sample, (l, k), (l + 1, k), (l, k + 1), (l + 1, k + 1),
// and which of them lie inside the source (0 for those that do not).
struct Neighbours {
  uint32_t p[4];
  bool inside[4];
};

// Colour weighted over the neighbours that are inside and not transparent (divided by
// their total weight unless that is 0), alpha weighted over all four when all four are
// inside, else 0. The sums run in neighbour order, starting from 0.
static inline uint32_t bilinearWord(const Neighbours& n, double fx, double fy, bool allInside) {
  const double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  double total = 0, luma = 0, blue = 0, red = 0, alpha = 0;
  for (int q = 0; q < 4; ++q) {
    const double c = n.inside[q] && alphaOf(n.p[q]) != 0 ? w[q] : 0.0;
    total += c;
    luma += c * lumaOf(n.p[q]);
    blue += c * (blueDifferenceOf(n.p[q]) - 128);
    red += c * (redDifferenceOf(n.p[q]) - 128);
    alpha += w[q] * alphaOf(n.p[q]);
  }
  if (total != 0) {
    luma /= total;
    blue /= total;
    red /= total;
  }
  return yuvaWord(static_cast<uint32_t>(static_cast<int32_t>(luma)),
                  static_cast<uint32_t>(static_cast<int32_t>(blue + 128)),
                  static_cast<uint32_t>(static_cast<int32_t>(red + 128)),
                  allInside ? static_cast<uint32_t>(static_cast<int32_t>(alpha)) : 0u);
}

// The result pixel whose sample point is (x, y): transparent black beyond the one-pixel
// band around the source.
static inline uint32_t sampleWord(YuvaView source, double x, double y) {
  const double fl = std::floor(x);
  const double fk = std::floor(y);
  if (fl < -1 || fl >= source.width || fk < -1 || fk >= source.height) return kTransparentBlack;
  const auto l = static_cast<int32_t>(fl);
  const auto k = static_cast<int32_t>(fk);
  Neighbours n;
  const bool allInside = l >= 0 && l < source.width - 1 && k >= 0 && k < source.height - 1;
  for (int q = 0; q < 4; ++q) {
    const int32_t px = l + (q & 1);
    const int32_t py = k + (q >> 1);
    n.inside[q] = allInside || source.contains(px, py);
    n.p[q] = n.inside[q] ? source.row(py)[px] : 0u;
  }
  return bilinearWord(n, x - fl, y - fk, allInside);
}

// The words at `at` and `at + 1`, as one 64-bit read: a lane's two neighbours on a row.
static inline long long wordPairAt(const uint32_t* base, int32_t at) {
  long long pair;
  std::memcpy(&pair, base + at, sizeof pair);
  return pair;
}

// The value of the source pixel that (x, y) falls on, 0 off the source.
template <class T>
static inline T sampleNearest(PlaneView<T> source, double x, double y) {
  const double fl = std::floor(x);
  const double fk = std::floor(y);
  const bool inside = fl >= 0 && fl < source.width && fk >= 0 && fk < source.height;
  return inside ? source.row(static_cast<int32_t>(fk))[static_cast<int32_t>(fl)] : T{0};
}

// Columns [*begin, *end) of result row i outside of which every sample lies off the
// source and its one-pixel band, with a margin.
void sampledColumns(const RotationMap& map, int32_t i, int32_t sourceWidth, int32_t sourceHeight,
                    int32_t resultWidth, int32_t* begin, int32_t* end);

// Columns begin .. end - 1 of result row i with AVX2 or AVX-512 vectors
// (rotate_columns.h); each returns end.
int32_t wordColumnsAvx2(YuvaView source, uint32_t* out, const RotationMap& map, int32_t i, int32_t begin,
                        int32_t end);
int32_t wordColumnsAvx512(YuvaView source, uint32_t* out, const RotationMap& map, int32_t i, int32_t begin,
                          int32_t end);
int32_t nearestColumnsAvx2(MaskView source, uint8_t* out, const RotationMap& map, int32_t i, int32_t begin,
                           int32_t end);
int32_t nearestColumnsAvx2(PlaneView<uint16_t> source, uint16_t* out, const RotationMap& map, int32_t i,
                           int32_t begin, int32_t end);
int32_t nearestColumnsAvx512(MaskView source, uint8_t* out, const RotationMap& map, int32_t i, int32_t begin,
                             int32_t end);
int32_t nearestColumnsAvx512(PlaneView<uint16_t> source, uint16_t* out, const RotationMap& map, int32_t i,
                             int32_t begin, int32_t end);
