// Fonts, shaping and rasterising for the whole host: the GUI's text and the title
// library's pictures.
//
// Fonts are found by family name with fontconfig, loaded with FreeType, shaped with
// HarfBuzz and rasterised into 8-bit coverage. A face is opened in one of two modes:
// - a pixel face is hinted at one whole pixel size and shaped with its hinted
//   advances, so that GUI text stands crisp on the pixel grid;
// - a scalable face keeps its outlines unhinted and is sized per call, shaped by
//   HarfBuzz's own font functions, so that a picture of the text scales in
//   proportion to the text size.
// Faces are cached for the life of the process and owned by this library; callers
// keep the pointers without freeing them. Texts are UTF-16, as everywhere in the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TextFace;  // one font file at one pixel size

// The font file fontconfig picks for the family, its best match when the family is
// unknown; empty when fontconfig offers nothing at all.
std::string textFindFontFile(const std::string& family, bool bold = false);
// The family names fontconfig knows, sorted, each once.
std::vector<std::string> textFontFamilies();

// The pixel face of a font file at an em size in pixels; null when it cannot be loaded.
TextFace* textOpenFace(const std::string& file, int32_t pixelSize);
// The pixel face fontconfig picks for the family at that size; null when none loads.
TextFace* textOpenFamily(const std::string& family, int32_t pixelSize, bool bold = false);

struct TextMetrics {
  int32_t ascent;      // pixels above the baseline
  int32_t descent;     // pixels below it, positive
  int32_t lineHeight;  // ascent + descent
};
TextMetrics textFaceMetrics(const TextFace* face);

// Advance width of the shaped text in pixels.
int32_t textWidth(TextFace* face, const std::u16string& text);
// Pen x of every caret position 0..size() of the text (a caret inside a cluster
// stands at the cluster's start), for placing a text cursor.
std::vector<int32_t> textCaretPositions(TextFace* face, const std::u16string& text);

// A shaped line as coverage: width x height bytes, row by row, 0 (empty) to 255
// (covered). The baseline lies `ascent` rows from the top; column 0 is the pen start.
struct TextBitmap {
  int32_t width = 0;
  int32_t height = 0;
  int32_t ascent = 0;
  std::vector<uint8_t> coverage;
};
TextBitmap textRender(TextFace* face, const std::u16string& text);

// One glyph of a shaped run. Positions are 26.6 in 64 bits: a long line at a title's
// largest sizes runs past what 32 bits hold.
struct TextShapedGlyph {
  uint32_t glyph;    // glyph index of the font
  int64_t x;         // pen position of the glyph's origin
  int64_t y;         // up positive
  uint32_t cluster;  // index of the first UTF-16 unit of its cluster
};

struct TextRun {
  std::vector<TextShapedGlyph> glyphs;
  int64_t advance = 0;
};

// The text shaped with a pixel face.
TextRun textShape(TextFace* face, const std::u16string& text);

// --- Scalable faces

// The scalable face of a font file; null when FreeType cannot load it or HarfBuzz
// finds no glyphs in it.
TextFace* textOpenScalableFace(const std::string& file);

// Line metrics of a scalable face at emPixels per em, 26.6: the ascender above the
// baseline, the descender below it (negative) and the gap between lines.
struct TextExtents {
  int32_t ascender;
  int32_t descender;
  int32_t lineGap;
};
TextExtents textScaledExtents(TextFace* face, double emPixels);
// text[start, start + length) shaped at emPixels per em with the whole text as
// context (so that shaping at a line's ends sees its neighbours).
TextRun textShapeScaled(TextFace* face, double emPixels, const std::u16string& text, size_t start, size_t length);

// A glyph rendered from a scalable face's outline: rows of 8-bit coverage as FreeType
// holds them, valid until the next call on the face.
struct TextOutlineBitmap {
  const uint8_t* rows = nullptr;
  int32_t pitch = 0;  // bytes from one row to the next
  int32_t width = 0;
  int32_t height = 0;
  int32_t left = 0;  // columns from the pen to the first column
  int32_t top = 0;   // rows from the baseline up to the first row
};
// The glyph's outline, unhinted at emPixels per em and moved by (dx, dy) in 26.6
// units (y up) before it is rendered antialiased; false when the glyph has no
// outline or renders to no gray bitmap.
bool textRenderOutline(TextFace* face, double emPixels, uint32_t glyph, int32_t dx, int32_t dy,
                       TextOutlineBitmap* bitmap);
