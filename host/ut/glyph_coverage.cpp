// Each glyph's outline is moved by its pen position's fraction of a pixel before it is
// rendered, so that the picture matches the shaped advances at every size.
#include "ut/glyph_coverage.h"

#include <algorithm>
#include <cmath>

namespace {

// Copies a glyph's bitmap with its top-left at (left, top), keeping the larger value.
void mergeBitmap(const TextOutlineBitmap& bitmap, int32_t left, int32_t top, const PixelView& coverage) {
  const int32_t rows = bitmap.height;
  const int32_t columns = bitmap.width;
  const int32_t x0 = std::max(0, -left);
  const int32_t x1 = std::min(columns, coverage.width - left);
  for (int32_t y = std::max(0, -top); y < rows && top + y < coverage.height; ++y) {
    const uint8_t* from = bitmap.rows + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    uint8_t* to = coverage.row(top + y);
    for (int32_t x = x0; x < x1; ++x) to[left + x] = std::max(to[left + x], from[x]);
  }
}

}  // namespace

void drawGlyphCoverage(TextFace* font, double emPixels, const TextLayout& layout, double originX,
                       double originY, const PixelView& coverage) {
  TextOutlineBitmap bitmap;
  for (const PlacedGlyph& g : layout.glyphs) {
    const double x = originX + g.x;
    const double y = originY + g.y;
    const double whole = std::floor(x);
    const double baseline = std::floor(y);
    // Outlines point y up; the picture's rows go down.
    if (!textRenderOutline(font, emPixels, g.glyph, static_cast<int32_t>(std::lround((x - whole) * 64)),
                           -static_cast<int32_t>(std::lround((y - baseline) * 64)), &bitmap))
      continue;
    mergeBitmap(bitmap, static_cast<int32_t>(whole) + bitmap.left, static_cast<int32_t>(baseline) - bitmap.top,
                coverage);
  }
}
