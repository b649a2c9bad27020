/*
 * Blends a layer picture onto a destination with the screen rule, working in RGB and converting
 * back to picture words. The source is first reworked in place, either stretched in contrast or
 * filled with one flat colour, and only then screened over the clipped rectangle. The source's
 * original pixels are therefore lost to the caller.
 */
#include "render/screen_blit.h"

#include <algorithm>

#include "montavo3.h"
#include "operator_log.h"

namespace {

// Alpha below which a contrast-stretched pixel is dropped.
constexpr uint32_t kStretchAlphaFrom = 200;

// One channel: the source mixed over the destination by its alpha o (an opaque pixel
// taken as it is), screened, and the screen weighed in by u percent. Every step is
// integer arithmetic on bytes whose products stay below 2^17.
int32_t screenChannel(int32_t source, int32_t destination, int32_t o, int32_t u) {
  // Dividing by 256 loses a little, so an opaque pixel bypasses the mix; otherwise 255 over 255
  // would come out as 254.
  const int32_t q = o == 255 ? source : ((255 - o) * destination + o * source) / 256;
  const int32_t screen = 255 - (255 - destination) * (255 - q) / 256;
  // Alpha acts twice, in the mix and in this weight. With source 200, destination 100, o = 128 and
  // u = 50, q is 149, screen is 191 and the result is 145.
  return (screen * u + destination * (100 - u)) / 100;
}

uint32_t screenPixel(uint32_t source, uint32_t destination) {
  const int32_t o = alphaOf(source);
  const int32_t u = o * 100 / 255;  // the source's weight in percent
  const Rgb p = rgbOf(source);
  const Rgb d = rgbOf(destination);
  const Rgb result{screenChannel(p.r, d.r, o, u), screenChannel(p.g, d.g, o, u),
                   screenChannel(p.b, d.b, o, u)};
  return yuvClamped(result, alphaOf(destination));
}

}  // namespace

void rgbRangeOfRows(YuvaView picture, RowRange rows, RgbRange* range) {
  // Only widens the range, so the caller must start it inverted, at 255 and 0, and may gather it
  // over several calls.
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    const uint32_t* row = picture.row(y);
    for (int32_t x = 0; x < picture.width; ++x) {
      const Rgb c = rgbOf(row[x]);
      range->low = std::min({range->low, c.r, c.g, c.b});
      range->high = std::max({range->high, c.r, c.g, c.b});
    }
  }
}

void stretchRgbRows(YuvaView picture, RowRange rows, RgbRange range) {
  // A single-valued picture would divide by zero; with factor 1 all its channels become 0 instead.
  // For a range of 50 to 150 the factor is 2.55, and 100 becomes 127.
  const double f = range.high == range.low ? 1.0 : 255.0 / (range.high - range.low);
  const auto stretch = [&](int32_t c) { return static_cast<int32_t>((c - range.low) * f); };
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    uint32_t* row = picture.row(y);
    for (int32_t x = 0; x < picture.width; ++x) {
      const Rgb c = rgbOf(row[x]);
      // Alpha 199 becomes 0 and 200 stays; screenRows then skips the cleared pixels, leaving the
      // destination word exactly as it was.
      const uint32_t alpha = alphaOf(row[x]) < kStretchAlphaFrom ? 0 : alphaOf(row[x]);
      row[x] = yuvPlain({stretch(c.r), stretch(c.g), stretch(c.b)}, alpha);
    }
  }
}

void fillWordRows(YuvaView picture, RowRange rows, uint32_t word) {
  for (int32_t y = rows.begin; y < rows.end; ++y) std::fill_n(picture.row(y), picture.width, word);
}

void screenRows(YuvaView source, YuvaView destination, const BlitRect& r, RowRange rows) {
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    const uint32_t* s = source.row(r.sourceY + y) + r.sourceX;
    uint32_t* d = destination.row(r.destinationY + y) + r.destinationX;
    for (int32_t x = 0; x < r.width; ++x)
      if (alphaOf(s[x]) != 0) d[x] = screenPixel(s[x], d[x]);
  }
}

uint32_t flatScreenWord(uint32_t firstPixel) {
  // Lowering stops at 128, so 127 becomes 111 while 128 is kept, and 10 ends at 0.
  const auto lower = [](int32_t c) { return c < 128 ? std::max(c - 16, 0) : c; };
  const Rgb c = rgbOf(firstPixel);
  return yuvPlain({lower(c.r), lower(c.g), lower(c.b)}, alphaOf(firstPixel));
}

int32_t screenBlit(Image* source, Image* destination, int32_t x, int32_t y, int32_t autoLevels) {
  // Checked before anything is written, so a refused call leaves both pictures unchanged.
  if (source->type != kImageYUVA || destination->type != kImageYUVA) {
    MO3_ERROR("the screen blend needs two colour pictures, not types %d and %d", source->type,
              destination->type);
    return -1;
  }
  const YuvaView picture = yuvaView(source);
  if (isSet(autoLevels)) {
    RgbRange range{255, 0};
    // The range must cover the whole source before any row is stretched. Parts that clipping will
    // cut off count too, so the contrast does not depend on the layer's placement.
    rgbRangeOfRows(picture, allRows(picture), &range);
    stretchRgbRows(picture, allRows(picture), range);
  } else {
    fillWordRows(picture, allRows(picture), flatScreenWord(picture.row(0)[0]));
  }
  const BlitRect r = clipBlit(source->width, source->height, destination->width,
                              destination->height, x, y);
  screenRows(picture, yuvaView(destination), r, {0, r.height});
  return 0;
}
