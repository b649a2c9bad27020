// Rendering glyphs of scalable faces from their outlines, unhinted and antialiased,
// each moved by its pen position's fraction of a pixel first, so that the picture
// matches the shaped advances at every size.
#include "text/face.h"

#include FT_OUTLINE_H

bool textRenderOutline(TextFace* face, double emPixels, uint32_t glyph, int32_t dx, int32_t dy,
                       TextOutlineBitmap* bitmap) {
  const FT_F26Dot6 em = textFixed(emPixels);
  if (face->outlineEm != em) {
    if (FT_Set_Char_Size(face->ft, 0, em, 72, 72) != 0) return false;
    face->outlineEm = em;
  }
  FT_GlyphSlot slot = face->ft->glyph;
  if (FT_Load_Glyph(face->ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  FT_Outline_Translate(&slot->outline, dx, dy);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& b = slot->bitmap;
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  *bitmap = {b.buffer, b.pitch, static_cast<int32_t>(b.width), static_cast<int32_t>(b.rows), slot->bitmap_left,
             slot->bitmap_top};
  return true;
}
