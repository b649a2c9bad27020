/*
 * Derives pixel sizes from the session's screen height. One clamped scale factor sizes the font,
 * the gadget units and the metrics. Only the colour theme is kept here between calls, so sizes
 * asked for after a resize follow the new height.
 */
#include "gui/theme.h"

#include <algorithm>
#include <cmath>

#include "core/session.h"
#include "text/text.h"

namespace {

constexpr const char* kGuiFamily = "DejaVu Sans";

// A 2160-line screen gives 2.0; below 648 lines the factor stays at 0.6, above 3240 at 3.0.
double screenScale() {
  const double s = hostSession().screenHeight / 1080.0;
  return std::clamp(s, 0.6, 3.0);
}

int32_t scaled(double v) { return static_cast<int32_t>(std::lround(v * screenScale())); }

// Text stays readable on small screens.
int32_t fontPixels() { return std::max(11, scaled(14)); }

}  // namespace

const GuiTheme& guiTheme() {
  static const GuiTheme theme;
  return theme;
}

int32_t guiUnitsWidth(int32_t units) { return scaled(2.0 * units); }
int32_t guiUnitsGadgetWidth(int32_t units) { return scaled(1.25 * units); }

TextFace* guiFont() { return textOpenFamily(kGuiFamily, fontPixels()); }
TextFace* guiBoldFont() { return textOpenFamily(kGuiFamily, fontPixels(), true); }

GuiMetrics guiMetrics() {
  GuiMetrics m{};
  m.fontPixels = fontPixels();
  const TextMetrics tm = textFaceMetrics(guiFont());
  // Rows keep a usable height even when the face reports no line height.
  m.fontHeight = tm.lineHeight > 0 ? tm.lineHeight : m.fontPixels + 3;
  m.addHeight = scaled(7);
  m.rowHeight = m.fontHeight + m.addHeight + 4;
  m.gap = guiUnitsWidth(2);
  m.margin = guiUnitsWidth(6);
  m.radius = std::max(2, scaled(4));
  m.titleHeight = m.rowHeight + guiUnitsWidth(4);
  m.buttonWidth = guiUnitsGadgetWidth(32) * 5 / 2;
  return m;
}
