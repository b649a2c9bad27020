// Fonts of the title library: a family name resolved to a font file and opened once
// for rasterising (FreeType) and for shaping (HarfBuzz).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <string>

struct TitleFont {
  FT_Face face;       // outlines, sized per request with FT_Set_Char_Size
  hb_font_t* shaper;  // the same file for HarfBuzz, scaled per request
};

// The regular face of the installed family `name` (case ignored). An unknown name falls
// back to DejaVu Sans and logs one warning the first time it is asked for. Null when
// not even the fallback can be opened. Fonts stay open for the life of the process.
TitleFont* titleFontFor(const std::u16string& name);
