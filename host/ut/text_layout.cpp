// Lines shaped one at a time by the host's text library, in 26.6 fixed point, and
// placed in pixels.
#include "ut/text_layout.h"

#include <algorithm>

namespace {

constexpr double kFixed = 64.0;  // 26.6 units per pixel

struct LineSpan {
  size_t firstGlyph;
  double width;
};

// Shapes text[start, start + length) with the whole text as context, appending its
// glyphs at the baseline y; returns the line's advance.
double shapeLine(TextFace* font, double emPixels, const std::u16string& text, size_t start, size_t length,
                 double baseline, std::vector<PlacedGlyph>* glyphs) {
  const TextRun run = textShapeScaled(font, emPixels, text, start, length);
  for (const TextShapedGlyph& g : run.glyphs) glyphs->push_back({g.glyph, g.x / kFixed, baseline - g.y / kFixed});
  return run.advance / kFixed;
}

}  // namespace

TextLayout layoutText(TextFace* font, const std::u16string& text, double emPixels) {
  const TextExtents extents = textScaledExtents(font, emPixels);
  TextLayout layout{};
  layout.ascent = extents.ascender / kFixed;
  const double descent = -extents.descender / kFixed;
  layout.lineAdvance = layout.ascent + descent + extents.lineGap / kFixed;

  std::vector<LineSpan> lines;
  size_t start = 0;
  for (;;) {
    const size_t feed = text.find(u'\n', start);
    size_t end = feed == std::u16string::npos ? text.size() : feed;
    if (end > start && text[end - 1] == u'\r') --end;
    const double baseline = layout.ascent + static_cast<double>(lines.size()) * layout.lineAdvance;
    const size_t first = layout.glyphs.size();
    const double width = shapeLine(font, emPixels, text, start, end - start, baseline, &layout.glyphs);
    lines.push_back({first, width});
    layout.width = std::max(layout.width, width);
    if (feed == std::u16string::npos) break;
    start = feed + 1;
  }

  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t end = i + 1 < lines.size() ? lines[i + 1].firstGlyph : layout.glyphs.size();
    const double indent = (layout.width - lines[i].width) / 2;
    for (size_t g = lines[i].firstGlyph; g < end; ++g) layout.glyphs[g].x += indent;
  }
  layout.lines = static_cast<int32_t>(lines.size());
  layout.height = layout.ascent + descent + (layout.lines - 1) * layout.lineAdvance;
  return layout;
}
