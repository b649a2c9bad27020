// Shaping UTF-16 text into positioned glyphs with HarfBuzz.
#include "text/face.h"

namespace {

// The scale is 26.6 pixels per em, so HarfBuzz's positions come out in 26.6 as well: 12.5 pixels
// give 800.
void scaleShaper(TextFace* face, double emPixels) {
  const int32_t scale = textFixed(emPixels);
  if (face->shaperScale == scale) return;
  hb_font_set_scale(face->hb, scale, scale);
  face->shaperScale = scale;
}

// Hands HarfBuzz the whole text but shapes only the range, so neighbours serve as context and
// clusters index the whole text, not the range. The range must lie within the text.
TextRun shapeRange(hb_font_t* font, const std::u16string& text, size_t start, size_t length) {
  TextRun run;
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()),
                      static_cast<int>(text.size()), static_cast<unsigned>(start), static_cast<int>(length));
  // Script and direction are guessed from the text itself; right-to-left runs come back in visual
  // order, with clusters descending.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  int64_t penX = 0;
  int64_t penY = 0;
  run.glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    // The offsets shift only this glyph; the pen moves by the advances alone.
    run.glyphs.push_back({info[i].codepoint, penX + pos[i].x_offset, penY + pos[i].y_offset,
                          info[i].cluster});
    penX += pos[i].x_advance;
    penY += pos[i].y_advance;
  }
  run.advance = penX;
  hb_buffer_destroy(buffer);
  return run;
}

}  // namespace

TextRun textShape(TextFace* face, const std::u16string& text) {
  if (!face || text.empty()) return {};
  return shapeRange(face->hb, text, 0, text.size());
}

TextExtents textScaledExtents(TextFace* face, double emPixels) {
  scaleShaper(face, emPixels);
  hb_font_extents_t extents{};
  hb_font_get_h_extents(face->hb, &extents);
  return {extents.ascender, extents.descender, extents.line_gap};
}

TextRun textShapeScaled(TextFace* face, double emPixels, const std::u16string& text, size_t start, size_t length) {
  scaleShaper(face, emPixels);
  return shapeRange(face->hb, text, start, length);
}

int32_t textWidth(TextFace* face, const std::u16string& text) {
  return (textShape(face, text).advance + 32) >> 6;
}

// Stays at -1 until a glyph of the cluster is seen; the first such glyph in run order sets the
// caret. An empty text or null face yields zeros.
std::vector<int32_t> textCaretPositions(TextFace* face, const std::u16string& text) {
  std::vector<int32_t> carets(text.size() + 1, -1);
  const TextRun run = textShape(face, text);
  for (const TextShapedGlyph& g : run.glyphs)
    if (g.cluster < carets.size() && carets[g.cluster] < 0) carets[g.cluster] = (g.x + 32) >> 6;
  carets[text.size()] = (run.advance + 32) >> 6;
  // Positions inside a cluster (surrogate pairs, ligatures) take the cluster's start.
  int32_t last = 0;
  // With a ligature over units 0 and 1 of three, {0, -1, 9, 15} becomes {0, 0, 9, 15}.
  for (int32_t& c : carets) {
    if (c < 0) c = last;
    last = c;
  }
  return carets;
}
