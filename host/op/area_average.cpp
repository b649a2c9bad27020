// The area average one byte at a time, any block and pixel size; blocks three 4-byte
// pixels wide (the 4-PiP case's 3 x 3) go to the AVX2 kernel where it runs, which
// leaves this code the pixels at a row's end.
#include "op/area_average.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cpu_features.h"

namespace {

// Blocks of up to this many pixels are averaged: the sums of a block's channels then
// stay below 2^16.
constexpr int32_t kMaxAreaPixels = 256;

struct AreaAverageState {
  std::vector<uint16_t> columnSums;
  std::vector<uint8_t> means;
  int32_t meansOf = 0;          // the block size `means` and `multiplier` were made for
  uint16_t multiplier = 0;      // 0: no exact multiply for this block size
};
AreaAverageState gArea;

// sums[i] += bytes[i] for i < count: in chunks of a fixed length, which compilers turn
// into vector code even at -O2, then one by one.
void addBytes(uint16_t* __restrict sums, const uint8_t* __restrict bytes, int32_t count) {
  constexpr int32_t kChunk = 32;
  int32_t i = 0;
  for (; i + kChunk <= count; i += kChunk)
    for (int32_t k = 0; k < kChunk; ++k) sums[i + k] = static_cast<uint16_t>(sums[i + k] + bytes[i + k]);
  for (; i < count; ++i) sums[i] = static_cast<uint16_t>(sums[i] + bytes[i]);
}

// A pixel's column sums, one 16-bit entry per channel, as the fields of one 64-bit
// word; stored back into entries the same way, a sum of such words is the sum of each
// channel on its own.
template <int32_t kBytesPerPixel>
uint64_t pixelLanes(const uint16_t* sums) {
  uint64_t lanes = 0;
  std::memcpy(&lanes, sums, kBytesPerPixel * sizeof(uint16_t));
  return lanes;
}

// The rounded mean of n bytes for every sum they can have, looked up in place of a
// division per channel.
void makeMeans(std::vector<uint8_t>* means, int32_t n) {
  means->resize(static_cast<size_t>(255 * n + 1));
  for (int32_t sum = 0; sum <= 255 * n; ++sum)
    (*means)[static_cast<size_t>(sum)] = static_cast<uint8_t>((sum + n / 2) / n);
}

// The 16-bit factor m for which (sum + n / 2) * m >> 16 is the rounded mean of every
// sum of n bytes, the form of the division the vector kernel uses; 0 when the nearest
// candidate misses one (blocks of more than 16 pixels).
uint16_t meanMultiplier(const std::vector<uint8_t>& means, int32_t n) {
  const uint32_t m = (65536u + static_cast<uint32_t>(n) - 1) / static_cast<uint32_t>(n);
  if (m > 0xFFFF) return 0;
  for (int32_t sum = 0; sum <= 255 * n; ++sum)
    if ((static_cast<uint32_t>(sum + n / 2) * m) >> 16 != means[static_cast<size_t>(sum)]) return 0;
  return static_cast<uint16_t>(m);
}

// Pixels x0 .. to.width - 1 of row y of `to`. The block's rows are summed byte by byte
// into columnSums (one entry per byte of a source row); the block's columns are then
// added as whole pixels, their channels the fields of one 64-bit word, which cannot
// carry into each other since every sum stays below 2^16.
template <int32_t kBytesPerPixel>
void areaAverageRow(const PixelView& from, const PixelView& to, int32_t y, int32_t x0) {
  const int32_t kx = from.width / to.width;
  const int32_t ky = from.height / to.height;
  const int32_t first = x0 * kx * kBytesPerPixel;
  const int32_t count = (to.width - x0) * kx * kBytesPerPixel;
  uint16_t* columnSums = gArea.columnSums.data() + first;
  std::fill_n(columnSums, count, uint16_t{0});
  for (int32_t r = 0; r < ky; ++r) addBytes(columnSums, from.row(y * ky + r) + first, count);
  uint8_t* out = to.row(y);
  for (int32_t x = x0; x < to.width; ++x) {
    const uint16_t* block = columnSums + (x - x0) * kx * kBytesPerPixel;
    uint64_t lanes = 0;
    for (int32_t j = 0; j < kx; ++j) lanes += pixelLanes<kBytesPerPixel>(block + j * kBytesPerPixel);
    uint16_t sums[4];
    std::memcpy(sums, &lanes, sizeof sums);
#pragma GCC unroll 4
    for (int32_t c = 0; c < kBytesPerPixel; ++c) out[x * kBytesPerPixel + c] = gArea.means[sums[c]];
  }
}

}  // namespace

bool isAreaReduction(const PixelView& from, const PixelView& to) {
  return from.width % to.width == 0 && from.height % to.height == 0 &&
         (from.width / to.width) * (from.height / to.height) <= kMaxAreaPixels;
}

void areaAverage(const PixelView& from, const PixelView& to, int32_t bytesPerPixel) {
  const int32_t kx = from.width / to.width;
  const int32_t ky = from.height / to.height;
  const int32_t n = kx * ky;
  if (gArea.meansOf != n) {
    makeMeans(&gArea.means, n);
    gArea.multiplier = meanMultiplier(gArea.means, n);
    gArea.meansOf = n;
  }
  gArea.columnSums.resize(static_cast<size_t>(from.width) * bytesPerPixel);
  const bool vector = cpuFeatures().avx2 && bytesPerPixel == 4 && kx == 3 && gArea.multiplier != 0;
  for (int32_t y = 0; y < to.height; ++y) {
    const int32_t x0 = vector ? areaAverage3WideAvx2(from, to, y, ky, static_cast<uint16_t>(n / 2),
                                                     gArea.multiplier)
                              : 0;
    if (bytesPerPixel == 4) areaAverageRow<4>(from, to, y, x0);
    else areaAverageRow<1>(from, to, y, x0);
  }
}
