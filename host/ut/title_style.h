// What the title library reads from a style record, and the style the host starts with.
#pragma once

#include <cstdint>

#include "host/ut.h"

// Colours of the text's face and of its drop shadow: YUVA words whose alpha is the
// strength of each (a shadow of alpha 0 is not drawn).
struct TitleColours {
  uint32_t face;
  uint32_t shadow;
};

// The record's colours. A record without the "SAH1" mark, or none, stands for the
// host's style.
TitleColours titleColoursOf(const UtStyle* style);
// The host's style: an opaque white face over a black shadow of alpha 153.
void writeHostStyle(UtStyle* style);
