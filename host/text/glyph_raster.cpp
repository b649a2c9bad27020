// Rasterising shaped lines into 8-bit coverage with FreeType's light hinting, which
// keeps the glyph shapes and snaps them vertically to the pixel grid.
#include <algorithm>

#include "text/face.h"

// Renders a glyph on first use and keeps it under its index. A glyph that fails to load or render
// is kept too, as an empty one, so it draws nothing and is not tried again. The returned reference
// survives later insertions, since unordered_map does not move its elements.
const TextGlyph& textGlyph(TextFace* face, uint32_t glyph) {
  auto it = face->glyphs.find(glyph);
  if (it != face->glyphs.end()) return it->second;
  TextGlyph g;
  if (FT_Load_Glyph(face->ft, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
      FT_Render_Glyph(face->ft->glyph, FT_RENDER_MODE_LIGHT) == 0) {
    const FT_Bitmap& b = face->ft->glyph->bitmap;
    g.left = face->ft->glyph->bitmap_left;
    g.top = face->ft->glyph->bitmap_top;
    g.width = static_cast<int32_t>(b.width);
    g.height = static_cast<int32_t>(b.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    // Rows are copied one at a time because FreeType's pitch may differ from the width; the kept
    // copy is packed, width bytes per row.
    for (int32_t y = 0; y < g.height; ++y)
      std::copy_n(b.buffer + static_cast<ptrdiff_t>(y) * b.pitch, g.width,
                  g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
  }
  return face->glyphs.emplace(glyph, std::move(g)).first->second;
}

TextBitmap textRender(TextFace* face, const std::u16string& text) {
  TextBitmap out;
  if (!face) return out;
  const TextRun run = textShape(face, text);
  // Glyphs may reach beyond the line metrics (accents, descenders of some fonts);
  // the bitmap grows to hold every pixel.
  int32_t top = face->metrics.ascent;
  int32_t bottom = face->metrics.descent;
  // Adding 32 before the shift rounds 26.6 to the nearest pixel: 100 (1.56 pixels) gives 132 >> 6
  // = 2.
  int32_t right = (run.advance + 32) >> 6;
  for (const TextShapedGlyph& sg : run.glyphs) {
    const TextGlyph& g = textGlyph(face, sg.glyph);
    const int32_t ox = (sg.x + 32) >> 6;
    const int32_t oy = (sg.y + 32) >> 6;
    top = std::max(top, g.top + oy);
    // Rows reaching below the baseline: a glyph 12 high with top 9 and oy 0 needs 3.
    bottom = std::max(bottom, g.height - g.top - oy);
    right = std::max(right, ox + g.left + g.width);
  }
  out.width = std::max(right, 0);
  out.height = top + bottom;
  out.ascent = top;
  out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  for (const TextShapedGlyph& sg : run.glyphs) {
    const TextGlyph& g = textGlyph(face, sg.glyph);
    const int32_t x0 = ((sg.x + 32) >> 6) + g.left;
    const int32_t y0 = top - g.top - ((sg.y + 32) >> 6);
    for (int32_t y = 0; y < g.height; ++y) {
      const int32_t ty = y0 + y;
      if (ty < 0 || ty >= out.height) continue;
      for (int32_t x = 0; x < g.width; ++x) {
        const int32_t tx = x0 + x;
        // The bitmap grows up, down and right but not left, so columns before the pen start are
        // cut off here.
        if (tx < 0 || tx >= out.width) continue;
        uint8_t& dst = out.coverage[static_cast<size_t>(ty) * out.width + tx];
        // Where glyphs overlap the stronger coverage wins; a sum could overflow the byte.
        dst = std::max(dst, g.coverage[static_cast<size_t>(y) * g.width + x]);
      }
    }
  }
  return out;
}
