/*
 * Renders a layer's number as a small label in an off-screen buffer of 16-bit screen pixels, then
 * converts it pixel by pixel into the YUVA preview picture. The conversion depends on the
 * monitor's pixel format.
 */
#include <cstdio>
#include <vector>

#include "host/ug.h"
#include "host/xc.h"
#include "key_nodes.h"
#include "montavo3.h"
#include "preview/overlays.h"

namespace {

// A 5-6-5 pixel widened into the top bits of an opaque 0xRRGGBBAA word.
uint32_t rgb565Word(uint16_t p) {
  // The low bits are not filled: full green 0x07E0 gives g = 63 and the word 0x00FC00FF, so green
  // reaches 0xFC, not 0xFF.
  const uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
  return (r << 27) | (g << 18) | (b << 11) | 0xFF;
}

}  // namespace

void drawLayerNumber(OperatorState* state, Image* picture, const Layer* layer, int32_t insetX,
                     int32_t insetY, int32_t number, OutputSize pictureSize) {
  const Keyframe* current = state->composition.currentKeyframe;
  if (!picture || !layer || !isSet(state->composition.showLayerNumbers) || number == 0 ||
      !current || !isTimedKey(current))
    return;
  const int32_t monitor = ugGetDefaultMonitor();
  const int32_t w = ugConvertGadgetWidth(32);
  const int32_t h = ugGetFontHeightMonitor(monitor) + ugGetAddHeight() + 4;
  // Drops the label when the box is smaller than it, and rejects sizes of zero or less before they
  // reach the buffer allocation.
  if (w <= 0 || h <= 0 || pictureSize.width < w || pictureSize.height < h) return;
  std::vector<uint16_t> buffer(static_cast<size_t>(w) * h);
  ugSetColorRGB(0x69EA7FFFu);
  ugRectFillBuffer(buffer.data(), w, h, 0, 0, w, h, kUgRectFillSolid);
  ugSetColorRGB(0x000000FFu);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", number);
  XChar text[16] = {};
  // The digits are plain ASCII, so widening each one is enough; the zeroed array supplies the
  // terminator.
  for (int i = 0; digits[i]; ++i) text[i] = static_cast<XChar>(digits[i]);
  ugBoxTextBuffer(buffer.data(), w, h, 0, 0, w, h, text, kUgBoxTextLabel);
  // Reads the box left by storeKeyBox, which has to run first for this layer.
  const int32_t x0 = insetX + layer->boxCorners[0], y0 = insetY + layer->boxCorners[1];
  auto* to = static_cast<uint32_t*>(picture->data);
  for (int32_t i = 0; i < h; ++i) {
    const int32_t y = y0 + i;
    // The box may reach past the picture, so rows here and columns below are clipped one at a
    // time.
    if (y < 0 || y >= picture->height) continue;
    for (int32_t j = 0; j < w; ++j) {
      const int32_t x = x0 + j;
      if (x < 0 || x >= picture->width) continue;
      uint32_t word;
      if (monitor == kUgMonitorRgb565) {
        word = ugRGB2YUV(rgb565Word(buffer[i * w + j]));
      } else {
        // Pixel pairs as U, Y0, V, Y1 bytes: the pair's colour with its own luma.
        const auto* quad = reinterpret_cast<const uint8_t*>(&buffer[i * w + (j & ~1)]);
        const uint32_t y8 = (j & 1) ? quad[3] : quad[1];
        word = (y8 << 24) | (static_cast<uint32_t>(quad[0]) << 16) | (static_cast<uint32_t>(quad[2]) << 8) | 0xFF;
      }
      to[y * picture->width + x] = word;
    }
  }
}
