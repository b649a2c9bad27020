// Lines of text shaped into glyphs placed in pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ut/title_font.h"

struct PlacedGlyph {
  uint32_t glyph;  // glyph index of the font
  double x, y;     // pen position from the text box's top-left, y down to the baseline
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  double width;   // the widest line's advance
  double height;  // first line's ascender to last line's descender
  int32_t lines;
  double ascent;      // top of the box to the first baseline
  double lineAdvance; // baseline to baseline
};

// The text shaped at emPixels pixels per em. Lines end at line feeds (a carriage return
// before one is dropped) and each is centred in the widest line's width.
TextLayout layoutText(TextFace* font, const std::u16string& text, double emPixels);
