/*
 * Turns rows of RGBA words into YUVA words or 8-bit masks, and scans a picture for pixels that are
 * not opaque.
 */
#include "media/rgba.h"

#include "host/ug.h"

namespace {

// Full-range BT.601 luminance; the weights add up to 256, so black gives 0 and white
// 255 exactly.
uint8_t luminance(uint32_t rgba) {
  const uint32_t r = rgba >> 24;
  const uint32_t g = (rgba >> 16) & 0xFF;
  const uint32_t b = (rgba >> 8) & 0xFF;
  // Adding 128 rounds to nearest: pure red gives (19635 + 128) >> 8 = 77, where plain truncation
  // would give 76.
  return static_cast<uint8_t>((77 * r + 150 * g + 29 * b + 128) >> 8);
}

}  // namespace

void rgbaToYuvaRows(const PixelView& rgba, const PixelView& yuva, int32_t y0, int32_t y1) {
  for (int32_t y = y0; y < y1; ++y) {
    const uint32_t* in = rgba.words(y);
    uint32_t* out = yuva.words(y);
    // Each word is read before its place is written, which lets both views be the same.
    for (int32_t x = 0; x < rgba.width; ++x) out[x] = ugRGB2YUV(in[x]);
  }
}

// Stops at the first such pixel; an empty view gives false.
bool rgbaHasTransparency(const PixelView& rgba) {
  for (int32_t y = 0; y < rgba.height; ++y) {
    const uint32_t* in = rgba.words(y);
    for (int32_t x = 0; x < rgba.width; ++x)
      if ((in[x] & 0xFF) != 0xFF) return true;
  }
  return false;
}

void rgbaToMaskRows(const PixelView& rgba, const PixelView& mask, bool fromAlpha, int32_t y0,
                    int32_t y1) {
  for (int32_t y = y0; y < y1; ++y) {
    const uint32_t* in = rgba.words(y);
    uint8_t* out = mask.row(y);
    for (int32_t x = 0; x < rgba.width; ++x)
      out[x] = fromAlpha ? static_cast<uint8_t>(in[x] & 0xFF) : luminance(in[x]);
  }
}
