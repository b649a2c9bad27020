// Drawing one type-1 picture onto another: the source's alpha, times the opacity,
// lays it over the destination ("over" on straight alpha), clipped to the
// destination.
#include <algorithm>
#include <cmath>

#include "host/fx.h"
#include "media/view.h"

namespace {

// Exact rounded v / 255 for 0 <= v <= 255 * 255 (the usual add-and-shift identity).
uint32_t div255(uint32_t v) {
  v += 128;
  return (v + (v >> 8)) >> 8;
}

// The part of the source that lands inside the destination.
struct Placement {
  int32_t sourceX, sourceY;  // first source pixel drawn
  int32_t x, y;              // where it lands
  int32_t width, height;     // pixels drawn
};

// One pixel of source s with weight a (0..255) over destination d. The destination
// keeps its share of coverage, d's alpha times (1 - a); each channel is the mean of
// the two colours by their coverage, rounded.
uint32_t over(uint32_t s, uint32_t a, uint32_t d) {
  const uint32_t kept = div255((d & 0xFF) * (255 - a));
  const uint32_t alpha = a + kept;
  if (alpha == 0) return d;
  uint32_t out = alpha;
  for (int shift = 8; shift <= 24; shift += 8) {
    const uint32_t c = (((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * kept + alpha / 2) / alpha;
    out |= c << shift;
  }
  return out;
}

void composeRows(const PixelView& source, const PixelView& destination, const Placement& p,
                 uint32_t opacity, int32_t y0, int32_t y1) {
  for (int32_t y = y0; y < y1; ++y) {
    const uint32_t* in = source.words(p.sourceY + y) + p.sourceX;
    uint32_t* out = destination.words(p.y + y) + p.x;
    for (int32_t x = 0; x < p.width; ++x) {
      const uint32_t a = div255((in[x] & 0xFF) * opacity);
      if (a == 255) out[x] = in[x];
      else if (a != 0) out[x] = over(in[x], a, out[x]);
    }
  }
}

// The top-left corner rounded to the nearest pixel, within reach of 16-bit sizes.
int32_t corner(double v) { return static_cast<int32_t>(std::floor(std::clamp(v, -65536.0, 65536.0) + 0.5)); }

}  // namespace

int32_t fxComposeSP(const Image* source, Image* destination, double x, double y, double opacity,
                    int32_t mode) {
  if (!source || !destination || !source->data || !destination->data ||
      source->type != kImageYUVA || destination->type != kImageYUVA || mode != kFxComposeNormal ||
      std::isnan(x) || std::isnan(y) || std::isnan(opacity))
    return -1;
  const int32_t left = corner(x);
  const int32_t top = corner(y);
  Placement p;
  p.sourceX = std::max(0, -left);
  p.sourceY = std::max(0, -top);
  p.x = std::max(0, left);
  p.y = std::max(0, top);
  p.width = std::min<int32_t>(source->width - p.sourceX, destination->width - p.x);
  p.height = std::min<int32_t>(source->height - p.sourceY, destination->height - p.y);
  if (p.width <= 0 || p.height <= 0) return 0;  // nothing of it lands on the picture
  const auto weight = static_cast<uint32_t>(std::lround(std::clamp(opacity, 0.0, 255.0)));
  composeRows(viewOf(source), viewOf(destination), p, weight, 0, p.height);
  return 0;
}
