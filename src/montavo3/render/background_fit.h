// Fitting a background image or animation picture onto the output picture, or onto
// the frame area inside the editor's preview picture.
#pragma once

#include <cstdint>

#include "host/op.h"

struct OperatorState;

// The part of the picture that the frame covers.
struct FitArea {
  int32_t x, y, width, height;
};

// The whole picture.
inline FitArea wholePicture(const Image* picture) { return {0, 0, picture->width, picture->height}; }

// The covering size of a w x h image (pixel aspect `aspect`) on an area of
// areaWidth x areaHeight: fitted by opCalcDims, then enlarged until it covers the
// area, both even and computed in 32 bits. The image's size is taken as at least 2
// pixels, so that a picture narrower than one output pixel still has a shape.
struct CoverSize {
  int32_t width, height;
};
CoverSize coverSize(int32_t w, int32_t h, int32_t aspect, int32_t areaWidth, int32_t areaHeight,
                    int32_t frameAspect);

// Scales the image to cover the area keeping its shape and draws it moved by the
// composition's pan, clamped so that the image still covers the area; a clamped pan
// is written back to the composition. 0, or -1 (logged).
int32_t drawFilled(OperatorState* state, Image* picture, FitArea area, const Image* image,
                   double sx, double sy);
// Scales the image to the area's size and draws it there. 0, or -1 (logged).
int32_t drawStretched(Image* picture, FitArea area, const Image* image);

// How the tile's height follows the tile scale: the render evens it as a frame of two
// fields, the editor's preview as a picture of its own.
enum class TileHeight { kFramePair, kPicture };
// Draws the image at tileScale percent, repeated over the whole picture from a tile
// centred on the pan. Tiles are never smaller than 2 x 2 pixels. 0, or -1 (logged).
int32_t drawTiled(OperatorState* state, Image* picture, const Image* image, double sx, double sy,
                  TileHeight rule);
