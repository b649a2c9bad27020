// Each glyph's outline is moved by its pen position's fraction of a pixel before it is
// rendered, so that the picture matches the shaped advances at every size.
#include "ut/glyph_coverage.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace {

// Copies a gray bitmap with its top-left at (left, top), keeping the larger value.
void mergeBitmap(const FT_Bitmap& bitmap, int32_t left, int32_t top, const PixelView& coverage) {
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  const int32_t rows = static_cast<int32_t>(bitmap.rows);
  const int32_t columns = static_cast<int32_t>(bitmap.width);
  const int32_t x0 = std::max(0, -left);
  const int32_t x1 = std::min(columns, coverage.width - left);
  for (int32_t y = std::max(0, -top); y < rows && top + y < coverage.height; ++y) {
    const uint8_t* from = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    uint8_t* to = coverage.row(top + y);
    for (int32_t x = x0; x < x1; ++x) to[left + x] = std::max(to[left + x], from[x]);
  }
}

}  // namespace

void drawGlyphCoverage(TitleFont* font, double emPixels, const TextLayout& layout, double originX,
                       double originY, const PixelView& coverage) {
  FT_Face face = font->face;
  const FT_F26Dot6 em = static_cast<FT_F26Dot6>(std::lround(emPixels * 64));
  if (FT_Set_Char_Size(face, 0, em, 72, 72) != 0) return;
  for (const PlacedGlyph& g : layout.glyphs) {
    if (FT_Load_Glyph(face, g.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
    const double x = originX + g.x;
    const double y = originY + g.y;
    const double whole = std::floor(x);
    const double baseline = std::floor(y);
    // Outlines point y up; the picture's rows go down.
    FT_Outline_Translate(&face->glyph->outline, static_cast<FT_Pos>(std::lround((x - whole) * 64)),
                         -static_cast<FT_Pos>(std::lround((y - baseline) * 64)));
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
    mergeBitmap(face->glyph->bitmap, static_cast<int32_t>(whole) + face->glyph->bitmap_left,
                static_cast<int32_t>(baseline) - face->glyph->bitmap_top, coverage);
  }
}
