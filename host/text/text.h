// Fonts, shaping and rasterising: the GUI's text and, in time, the title library's.
//
// Fonts are found by family name with fontconfig, loaded with FreeType, shaped with
// HarfBuzz and rasterised into 8-bit coverage. Faces are cached for the life of the
// process and owned by this library; callers keep the pointers without freeing them.
// Texts are UTF-16, as everywhere in the host.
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

// The face of a font file at an em size in pixels; null when it cannot be loaded.
TextFace* textOpenFace(const std::string& file, int32_t pixelSize);
// The face fontconfig picks for the family at that size; null when none loads.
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
