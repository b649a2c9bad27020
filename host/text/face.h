// The record behind a TextFace, shared by the shaping and rasterising files.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "text/text.h"

struct TextGlyph {
  int32_t left = 0;  // bitmap offset from the pen, pixels
  int32_t top = 0;   // rows above the baseline
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;
};

struct TextFace {
  std::string file;
  int32_t pixelSize = 0;
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  TextMetrics metrics{};
  std::unordered_map<uint32_t, TextGlyph> glyphs;  // rendered glyphs by glyph index
};

// One glyph of a shaped run, positions in pixels (26.6 rounded at the end).
struct TextShapedGlyph {
  uint32_t glyph;
  int32_t x;  // 26.6 pen position of the glyph's origin
  int32_t y;  // 26.6, up positive
  uint32_t cluster;
};

struct TextRun {
  std::vector<TextShapedGlyph> glyphs;
  int32_t advance = 0;  // 26.6
};

TextRun textShape(TextFace* face, const std::u16string& text);
// The glyph's bitmap, rendered on first use.
const TextGlyph& textGlyph(TextFace* face, uint32_t glyph);
