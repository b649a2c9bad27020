// From YUVA words to the screen, and the GUI's palette as YUVA words.
#include <algorithm>

#include "gui/theme.h"
#include "host/ug.h"

namespace {

uint8_t clampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

// BT.601 studio range to full-range RGB in 8-bit fixed point (the inverse of
// ugRGB2YUV): the expansion of 16..235 to 0..255 is the boost that makes video look
// as bright on the GUI's screen as on a monitor. The +128 rounds before the shift.
uint32_t ugYUV2ARGB_ColorBoost(uint32_t yuva) {
  const int c = static_cast<int>(yuva >> 24) - 16;
  const int d = static_cast<int>((yuva >> 16) & 0xFF) - 128;
  const int e = static_cast<int>((yuva >> 8) & 0xFF) - 128;
  const uint8_t r = clampByte((298 * c + 409 * e + 128) >> 8);
  const uint8_t g = clampByte((298 * c - 100 * d - 208 * e + 128) >> 8);
  const uint8_t b = clampByte((298 * c + 516 * d + 128) >> 8);
  return 0xFF000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
}

// The palette has the theme's colours; 19 is the backdrop behind the preview, every
// other number the panel colour.
uint32_t ugGetNewGuiColorYUV(int32_t colour) {
  const GuiTheme& t = guiTheme();
  const uint32_t argb = colour == kUgGuiColourBackdrop ? t.backdrop : t.panel;
  return ugRGB2YUV((argb << 8) | 0xFF);
}
