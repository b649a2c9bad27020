// Fitting a background image or animation picture onto the output picture.
#pragma once

#include <cstdint>

#include "host/op.h"

struct OperatorState;

// Scales the image to cover the picture keeping its shape and draws it moved by the
// composition's pan, clamped so that the image still covers the picture; a clamped
// pan is written back to the composition. 0, or -1 (logged).
int32_t drawFilled(OperatorState* state, Image* picture, const Image* image, double sx, double sy);
// Scales the image to the picture's size and draws it. 0, or -1 (logged).
int32_t drawStretched(Image* picture, const Image* image);
// Draws the image at tileScale percent, repeated over the whole picture from a tile
// centred on the pan. 0, or -1 (logged).
int32_t drawTiled(OperatorState* state, Image* picture, const Image* image, double sx, double sy);
