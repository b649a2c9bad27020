// The text style record that new layers receive.
#pragma once

#include <cstdint>

// Clears all 1360 bytes of the record and writes the default style: white face,
// black shadow with alpha 153, and the media reference of the grey system folder.
void setDefaultStyle(uint8_t* style);
