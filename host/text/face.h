// The record behind a TextFace, shared by the shaping and rasterising files.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "text/text.h"

// Pixels as 26.6 fixed point, rounded: the unit of FreeType's and HarfBuzz's sizes.
inline int32_t textFixed(double pixels) { return static_cast<int32_t>(std::lround(pixels * 64)); }

struct TextGlyph {
  int32_t left = 0;  // bitmap offset from the pen, pixels
  int32_t top = 0;   // rows above the baseline
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;
};

struct TextFace {
  std::string file;
  int32_t pixelSize = 0;  // 0: a scalable face
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  // Pixel faces: the hinted metrics, and rendered glyphs by glyph index.
  TextMetrics metrics{};
  std::unordered_map<uint32_t, TextGlyph> glyphs;
  // Scalable faces: the sizes set last on the shaper and on the outlines (26.6 per
  // em), so that a face asked at one size again and again is sized once.
  int32_t shaperScale = -1;  // -1: none set yet
  FT_F26Dot6 outlineEm = -1;
};
// The glyph's bitmap, rendered on first use.
const TextGlyph& textGlyph(TextFace* face, uint32_t glyph);
