// Antialiased glyph coverage from FreeType outlines.
#pragma once

#include "media/view.h"
#include "ut/text_layout.h"

// Draws the laid-out glyphs, unhinted at emPixels per em, into an 8-bit coverage view
// with the layout's top-left at (originX, originY). Where glyphs overlap the larger
// coverage wins; glyphs outside the view are clipped.
void drawGlyphCoverage(TextFace* font, double emPixels, const TextLayout& layout, double originX,
                       double originY, const PixelView& coverage);
