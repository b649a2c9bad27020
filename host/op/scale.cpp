// Resampling of host pictures, on the four channels of a type-1 picture at once
// (alpha resampled with the colour, not premultiplied) or on the one of a mask. A
// reduction by whole factors on both axes is an area average (op/area_average.h);
// every other size goes through swscale's bicubic filter, widened when shrinking.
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
#include "op/area_average.h"

namespace {

// swscale's filters widen with the shrink factor and stop at a few hundred taps, so
// larger reductions go in steps of at most this factor.
constexpr int32_t kMaxShrink = 32;

struct ScaleState {
  MediaScaler words;
  MediaScaler masks;
  YuvaPlanes from;
  YuvaPlanes to;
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
      areaAverage(from, to, bytesPerPixel);
      return 0;
    }
    MediaQuiet quiet;
    return scaleInSteps(from, to, bytesPerPixel) ? 0 : -1;
  } catch (...) {
    return -1;
  }
}
