// Resampling of host pictures, on the four channels of a type-1 picture at once
// (alpha resampled with the colour, not premultiplied) or on the one of a mask. A
// reduction by whole factors on both axes is an area average, each pixel the mean of
// the block it covers: exact, smooth and many times cheaper than a filter. Every
// other size goes through swscale's bicubic filter, widened when shrinking.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include "host/op.h"
#include "media/planes.h"
#include "media/scaler.h"
#include "media/video.h"
#include "media/view.h"

namespace {

// swscale's filters widen with the shrink factor and stop at a few hundred taps, so
// larger reductions go in steps of at most this factor.
constexpr int32_t kMaxShrink = 32;

// Blocks of up to this many pixels are averaged: the sums of a block's channels then
// stay below 2^16.
constexpr int32_t kMaxAreaPixels = 256;

struct ScaleState {
  MediaScaler words;
  MediaScaler masks;
  YuvaPlanes from;
  YuvaPlanes to;
  std::vector<uint16_t> columnSums;
  std::vector<uint8_t> means;
  int32_t meansOf = 0;  // the block size `means` was made for
};
ScaleState gScale;

void copyRows(const PixelView& from, const PixelView& to, size_t rowBytes) {
  for (int32_t y = 0; y < to.height; ++y) std::memcpy(to.row(y), from.row(y), rowBytes);
}

bool scaleWords(const PixelView& from, const PixelView& to) {
  SwsContext* sws = mediaScalerFor(&gScale.words, from.width, from.height, AV_PIX_FMT_YUVA444P,
                                   to.width, to.height, AV_PIX_FMT_YUVA444P);
  if (!sws) return false;
  yuvaPlanesResize(&gScale.from, from.width, from.height);
  yuvaPlanesResize(&gScale.to, to.width, to.height);
  wordsToPlanesRows(from, gScale.from, 0, from.height);
  if (sws_scale(sws, gScale.from.plane, gScale.from.stride, 0, from.height, gScale.to.plane,
                gScale.to.stride) != to.height)
    return false;
  planesToWordsRows(gScale.to, to, 0, to.height);
  return true;
}

bool scaleMask(const PixelView& from, const PixelView& to) {
  SwsContext* sws = mediaScalerFor(&gScale.masks, from.width, from.height, AV_PIX_FMT_GRAY8,
                                   to.width, to.height, AV_PIX_FMT_GRAY8);
  if (!sws) return false;
  const uint8_t* in[4] = {from.data, nullptr, nullptr, nullptr};
  const int inStride[4] = {static_cast<int>(from.lineStride), 0, 0, 0};
  uint8_t* out[4] = {to.data, nullptr, nullptr, nullptr};
  const int outStride[4] = {static_cast<int>(to.lineStride), 0, 0, 0};
  return sws_scale(sws, in, inStride, 0, from.height, out, outStride) == to.height;
}

bool isAreaReduction(const PixelView& from, const PixelView& to) {
  return from.width % to.width == 0 && from.height % to.height == 0 &&
         (from.width / to.width) * (from.height / to.height) <= kMaxAreaPixels;
}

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

// Rows y0 .. y1 - 1 of `to`, each byte the mean of the same byte of the block of
// source pixels it covers, the source a whole multiple of `to` on both axes; `means`
// from makeMeans for the block's size. The block's rows are summed byte by byte into
// columnSums (one entry per byte of a source row); the block's columns are then added
// as whole pixels, their channels the fields of one 64-bit word, which cannot carry
// into each other since every sum stays below 2^16.
template <int32_t kBytesPerPixel>
void areaAverageRows(const PixelView& from, const PixelView& to, uint16_t* columnSums,
                     const uint8_t* means, int32_t y0, int32_t y1) {
  const int32_t kx = from.width / to.width;
  const int32_t ky = from.height / to.height;
  const int32_t rowBytes = from.width * kBytesPerPixel;
  for (int32_t y = y0; y < y1; ++y) {
    std::fill_n(columnSums, rowBytes, uint16_t{0});
    for (int32_t r = 0; r < ky; ++r) addBytes(columnSums, from.row(y * ky + r), rowBytes);
    uint8_t* out = to.row(y);
    for (int32_t x = 0; x < to.width; ++x) {
      const uint16_t* block = columnSums + x * kx * kBytesPerPixel;
      uint64_t lanes = 0;
      for (int32_t j = 0; j < kx; ++j) lanes += pixelLanes<kBytesPerPixel>(block + j * kBytesPerPixel);
      uint16_t sums[4];
      std::memcpy(sums, &lanes, sizeof sums);
#pragma GCC unroll 4
      for (int32_t c = 0; c < kBytesPerPixel; ++c) out[x * kBytesPerPixel + c] = means[sums[c]];
    }
  }
}

int32_t stepTowards(int32_t from, int32_t to) { return from > to * kMaxShrink ? to * kMaxShrink : to; }

// Scales in as many steps as the shrink factor needs, through pictures of its own.
bool scaleInSteps(const PixelView& from, const PixelView& to, int32_t bytesPerPixel) {
  const auto pass = bytesPerPixel == 4 ? scaleWords : scaleMask;
  std::vector<uint8_t> buffers[2];
  PixelView current = from;
  for (int i = 0;; i ^= 1) {
    const int32_t width = stepTowards(current.width, to.width);
    const int32_t height = stepTowards(current.height, to.height);
    if (width == to.width && height == to.height) return pass(current, to);
    buffers[i].resize(static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel);
    const PixelView step{buffers[i].data(), width, height, static_cast<ptrdiff_t>(width) * bytesPerPixel};
    if (!pass(current, step)) return false;
    current = step;
  }
}

}  // namespace

int32_t opScaleImage(const Image* source, Image* destination, int32_t) {
  try {
    if (!source || !destination || !source->data || !destination->data ||
        source->type != destination->type ||
        (source->type != kImageYUVA && source->type != kImageMask) || source->width <= 0 ||
        source->height <= 0 || destination->width <= 0 || destination->height <= 0)
      return -1;
    const PixelView from = viewOf(source);
    const PixelView to = viewOf(destination);
    const int32_t bytesPerPixel = source->type == kImageYUVA ? 4 : 1;
    if (from.width == to.width && from.height == to.height) {
      copyRows(from, to, static_cast<size_t>(from.width) * bytesPerPixel);
      return 0;
    }
    if (isAreaReduction(from, to)) {
      const int32_t n = (from.width / to.width) * (from.height / to.height);
      if (gScale.meansOf != n) makeMeans(&gScale.means, n);
      gScale.meansOf = n;
      gScale.columnSums.resize(static_cast<size_t>(from.width) * bytesPerPixel);
      const auto averageRows = bytesPerPixel == 4 ? areaAverageRows<4> : areaAverageRows<1>;
      averageRows(from, to, gScale.columnSums.data(), gScale.means.data(), 0, to.height);
      return 0;
    }
    MediaQuiet quiet;
    return scaleInSteps(from, to, bytesPerPixel) ? 0 : -1;
  } catch (...) {
    return -1;
  }
}
