// The colour requester: hue, saturation and brightness (and, for border and shadow
// colours, opacity) on sliders, a row of ready colours, and the colour itself beside
// them. The colour goes in and comes out as a YUVA word; chosen is 1 only after OK.
#include <algorithm>
#include <cmath>

#include "gui/gadget_draw.h"
#include "ureq/dialog.h"

namespace {

// Lets the user pick a colour by editing it as whole-number hue, saturation and brightness plus an
// alpha byte. The YUVA word is turned into RGB and then Hsv on entry, and goes back the other way
// on OK. The dialog's steps share c and alpha: a slider changes one part, a ready colour replaces
// c and moves the sliders, and the preview is redrawn from both. The record is written only after
// the dialog has closed.
struct Hsv {
  int32_t h = 0;  // 0..359
  int32_t s = 0;  // 0..100
  int32_t v = 0;  // 0..100
};

Hsv toHsv(uint32_t rgb) {
  const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
  double h = 0;
  // Greys have no spread between channels; they keep hue 0, which also avoids dividing by zero.
  if (d > 0) {
    if (hi == r) h = std::fmod((g - b) / d, 6.0);
    else if (hi == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h *= 60;
    // fmod keeps the sign, so reds leaning to blue come out negative: 0xD81B60 gives about -21.9,
    // which becomes 338.
    if (h < 0) h += 360;
  }
  // A hue of 359.5 or more rounds to 360, and the remainder brings it back to 0. Black has hi 0
  // and gets saturation 0 instead of a division by zero.
  return {static_cast<int32_t>(std::lround(h)) % 360, hi > 0 ? static_cast<int32_t>(std::lround(d / hi * 100)) : 0,
          static_cast<int32_t>(std::lround(hi * 100))};
}

// The hue picks one of six 60-degree sectors. In each, one channel gets the full chroma, a
// neighbour gets x, which rises or falls across the sector, and the third gets nothing; m then
// lifts all three to the wanted brightness.
uint32_t toRgb(const Hsv& c) {
  const double v = c.v / 100.0, s = c.s / 100.0, h = c.h / 60.0;
  const double x = v * s * (1 - std::abs(std::fmod(h, 2.0) - 1)), chroma = v * s, m = v - chroma;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h) % 6) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
  }
  auto byte = [&](double u) { return static_cast<uint32_t>(std::lround((u + m) * 255)); };
  return byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Ready colours, 0xRRGGBB.
constexpr uint32_t kPresets[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000, 0xE53935, 0xFB8C00,
                                 0xFDD835, 0x43A047, 0x00897B, 0x1E88E5, 0x8E24AA, 0xD81B60};

}  // namespace

// Returns 0 for a cancel too; chosen tells the two apart. On -1 the record is left untouched.
int32_t ureqPaletteRequest(UreqPaletteRecord* record) {
  if (!record) return -1;
  const bool withOpacity = record->mode == kUreqPaletteLine;
  const uint32_t start = ugYUV2ARGB_ColorBoost(record->colour) & 0xFFFFFF;
  Hsv c = toHsv(start);
  // The low byte of the word is the alpha. Without an opacity slider nothing in the dialog changes
  // it, so it returns with the new colour.
  int32_t alpha = static_cast<int32_t>(record->colour & 0xFF);

  const GuiMetrics m = guiMetrics();
  const int32_t gw = guiUnitsGadgetWidth(32);
  const int32_t rows = withOpacity ? 4 : 3;
  const int32_t labelWidth = 3 * gw;
  const int32_t swatch = hostDialogRowsHeight(m, rows) - 2 * m.margin;
  const int32_t sliderWidth = 9 * gw;
  const int32_t width = 3 * m.margin + swatch + labelWidth + sliderWidth;
  const int32_t presetSide = m.rowHeight;
  const int32_t height = hostDialogRowsHeight(m, rows) + presetSide + 2 * m.gap;
  HostDialog d;
  if (!hostDialogOpen(&d, "colour", u"Colour", width, height, DialogButtons::kOkCancel)) return -1;
  // The swatches take alpha in the top byte, ugRGB2YUV in the lowest: 0x1E88E5 at alpha 128 is
  // 0x801E88E5 here and 0x1E88E580 on OK.
  auto argb = [&] { return static_cast<uint32_t>(alpha) << 24 | toRgb(c); };
  GuiGadget* preview = hostAddSwatch(&d, {m.margin, m.margin, swatch, swatch}, argb());

  // One extension serves the sliders in turn, its label replaced before each is added, so it may
  // be freed only after the last one.
  UgGadExt* ext = ugAllocGadExt();
  if (ext) ext->valueTextWidth = ugTextLength(u"100 %") + 2 * ugConvertWidth(4);  // the sliders line up
  const int32_t x = 2 * m.margin + swatch + labelWidth;
  auto slider = [&](int32_t row, const XChar* label, int32_t lo, int32_t hi, int32_t value, const XChar* format) {
    if (ext) ext->label = label;
    return ugAddSlider(d.panel, x, hostDialogRowY(&d, row), sliderWidth, m.rowHeight, lo, hi, value, format,
                       nullptr, kUgSliderValueText, ext);
  };
  const UgElementHandle hue = slider(0, u"Hue", 0, 359, c.h, u"%ld\u00B0");
  const UgElementHandle sat = slider(1, u"Saturation", 0, 100, c.s, u"%ld %%");
  const UgElementHandle val = slider(2, u"Brightness", 0, 100, c.v, u"%ld %%");
  const UgElementHandle opa = withOpacity ? slider(3, u"Opacity", 0, 255, alpha, u"%ld") : kUgNoElement;
  ugFreeGadExt(ext);
  std::vector<GuiGadget*> presets;
  const int32_t presetY = height - m.margin - presetSide;
  for (size_t i = 0; i < std::size(kPresets); ++i)
    presets.push_back(hostAddSwatch(&d, {m.margin + static_cast<int32_t>(i) * (presetSide + m.gap), presetY, presetSide, presetSide},
                                    0xFF000000u | kPresets[i]));

  // Opacity is left out because a ready colour does not change alpha.
  auto showSliders = [&] {
    ugChangeElement(d.panel, hue, kUgAttrSliderValue, c.h, 1);
    ugChangeElement(d.panel, sat, kUgAttrSliderValue, c.s, 1);
    ugChangeElement(d.panel, val, kUgAttrSliderValue, c.v, 1);
  };
  // Needed because whole degrees and percents lose detail: 0xFB8C00 becomes 33, 100, 98, which
  // converts back to 0xFA8900.
  bool touched = false;  // OK without a change gives back the very word that came in
  uint32_t result = record->colour;
  DialogSteps steps;
  steps.gadget = [&](const UgMessage& msg) {
    const UgElementHandle e = msg.gadget.element;
    // Any gadget message counts as a change, even one that leaves the values as they were.
    touched = true;
    if (e == hue) c.h = msg.gadget.value;
    if (e == sat) c.s = msg.gadget.value;
    if (e == val) c.v = msg.gadget.value;
    if (e == opa) alpha = msg.gadget.value;
    for (GuiGadget* p : presets)
      if (p && e == p->handle) {
        c = toHsv(p->colour & 0xFFFFFF);
        showSliders();
      }
    if (preview) {
      preview->colour = argb();
      guiDrawGadget(preview);
    }
    return false;
  };
  steps.ok = [&] {
    if (touched) result = ugRGB2YUV(toRgb(c) << 8 | static_cast<uint32_t>(alpha));
    return true;
  };
  // A scripted colour goes straight into result, past the sliders and touched, and brings its own
  // alpha in either mode.
  steps.answer = [&](const GuiAnswer& scripted) {
    uint32_t rgba = 0;
    if (scripted.verb != "colour" || scripted.args.size() != 1 || !hostParseRgba(scripted.args[0], &rgba)) return false;
    result = ugRGB2YUV(rgba);
    return true;
  };
  const bool chosen = hostRunDialog(&d, steps);
  hostDialogClose(&d);
  record->chosen = chosen ? 1 : 0;
  if (chosen) record->colour = result;
  return 0;
}
