// Shaping with HarfBuzz, one line at a time, in 26.6 fixed point.
#include "ut/text_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFixed = 64.0;  // 26.6 units per pixel

struct LineSpan {
  size_t firstGlyph;
  double width;
};

// Shapes text[start, start + length) with the whole text as context, appending its
// glyphs at the baseline y; returns the line's advance.
double shapeLine(hb_font_t* shaper, hb_buffer_t* buffer, const std::u16string& text, size_t start,
                 size_t length, double baseline, std::vector<PlacedGlyph>* glyphs) {
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()),
                      static_cast<int>(text.size()), static_cast<unsigned>(start),
                      static_cast<int>(length));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(shaper, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  double pen = 0;
  for (unsigned i = 0; i < count; ++i) {
    glyphs->push_back({info[i].codepoint, pen + pos[i].x_offset / kFixed,
                       baseline - pos[i].y_offset / kFixed});
    pen += pos[i].x_advance / kFixed;
  }
  return pen;
}

}  // namespace

TextLayout layoutText(TitleFont* font, const std::u16string& text, double emPixels) {
  const int scale = static_cast<int>(std::lround(emPixels * kFixed));
  hb_font_set_scale(font->shaper, scale, scale);
  hb_font_extents_t extents{};
  hb_font_get_h_extents(font->shaper, &extents);
  TextLayout layout{};
  layout.ascent = extents.ascender / kFixed;
  const double descent = -extents.descender / kFixed;
  layout.lineAdvance = layout.ascent + descent + extents.line_gap / kFixed;

  hb_buffer_t* buffer = hb_buffer_create();
  std::vector<LineSpan> lines;
  size_t start = 0;
  for (;;) {
    const size_t feed = text.find(u'\n', start);
    size_t end = feed == std::u16string::npos ? text.size() : feed;
    if (end > start && text[end - 1] == u'\r') --end;
    const double baseline = layout.ascent + static_cast<double>(lines.size()) * layout.lineAdvance;
    const size_t first = layout.glyphs.size();
    const double width = shapeLine(font->shaper, buffer, text, start, end - start, baseline,
                                   &layout.glyphs);
    lines.push_back({first, width});
    layout.width = std::max(layout.width, width);
    if (feed == std::u16string::npos) break;
    start = feed + 1;
  }
  hb_buffer_destroy(buffer);

  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t end = i + 1 < lines.size() ? lines[i + 1].firstGlyph : layout.glyphs.size();
    const double indent = (layout.width - lines[i].width) / 2;
    for (size_t g = lines[i].firstGlyph; g < end; ++g) layout.glyphs[g].x += indent;
  }
  layout.lines = static_cast<int32_t>(lines.size());
  layout.height = layout.ascent + descent + (layout.lines - 1) * layout.lineAdvance;
  return layout;
}
