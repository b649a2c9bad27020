// Drawing an icon script's shapes into resource pixel words at any size.
#pragma once

#include <cstdint>
#include <vector>

#include "res/icon_script.h"

// Draws the icon into width x height words of 0xRRGGBBAA (straight alpha), the grid
// stretched over the whole picture. With anti-aliasing every shape's rim is a ramp
// one pixel wide; without it a pixel is either the shape's colour or untouched.
void iconRaster(const IconDrawing& icon, int32_t width, int32_t height,
                std::vector<uint32_t>* pixels);
