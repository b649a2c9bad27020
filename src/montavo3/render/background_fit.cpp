#include "render/background_fit.h"

#include <algorithm>

#include "geometry/output_scale.h"
#include "geometry/scaled_copy.h"
#include "host/fx.h"
#include "host/op.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

// Draws a picture of our own opaquely onto the picture, then frees it.
int32_t composeAndFree(Image* image, Image* picture, int32_t x, int32_t y) {
  const int32_t result = fxComposeSP(image, picture, x, y, 255.0, kFxComposeNormal);
  opFreeImage(image);
  if (result != 0) MO3_ERROR("cannot draw the background image");
  return result == 0 ? 0 : -1;
}

// A size in pixels that a 16-bit picture field can hold, and at least 2 so that every
// division by it and every step of a tiling loop is sound.
int32_t usableSize(int64_t size) {
  return static_cast<int32_t>(std::clamp<int64_t>(size, 2, 32766));
}

// Keeps an output-pixel pan within 0 .. limit; a pan beyond goes back into the
// composition in frame pixels (even, and within the 16 bits it is stored in), so the
// editor shows where the image stops.
int32_t clampPan(int32_t pan, int32_t limit, double divisor, int16_t* framePan) {
  if (pan < 0) {
    *framePan = 0;
    return 0;
  }
  if (pan > limit) {
    const int64_t back = static_cast<int64_t>(limit * divisor);
    *framePan = static_cast<int16_t>(std::min<int64_t>(back + back % 2, 32766));
    return limit;
  }
  return pan;
}

// The first tile's corner on one axis: centred, moved by the pan, even, then stepped
// back by whole tiles until it reaches 0 or less so the tiles cover column or row 0.
int32_t firstTileAt(int32_t size, int32_t tile, int32_t pan) {
  int32_t at = evenUp((size - tile) / 2 - pan);
  if (at > 0) at -= ((at + tile - 1) / tile) * tile;
  return at;
}

}  // namespace

CoverSize coverSize(int32_t w, int32_t h, int32_t aspect, int32_t areaWidth, int32_t areaHeight,
                    int32_t frameAspect) {
  int16_t u = static_cast<int16_t>(usableSize(w));
  int16_t v = static_cast<int16_t>(usableSize(h));
  opCalcDims(&u, &v, aspect, areaWidth, areaHeight, frameAspect, 4);
  u = static_cast<int16_t>(usableSize(u));
  v = static_cast<int16_t>(usableSize(v));
  const double cover = u < areaWidth ? static_cast<double>(areaWidth) / u
                                     : (v < areaHeight ? static_cast<double>(areaHeight) / v : 1.0);
  return {evenUp(static_cast<int32_t>(u * cover)), evenUp(static_cast<int32_t>(v * cover))};
}

int32_t drawFilled(OperatorState* state, Image* picture, FitArea area, const Image* image,
                   double sx, double sy) {
  Composition& c = state->composition;
  const CoverSize size = coverSize(evenUp(toOutput(image->width, sx)), evenUp(toOutput(image->height, sy)),
                                   image->pixelAspect, area.width, area.height, c.frameAspect);
  // No picture is wider or higher than 16 bits hold.
  Image* scaled = scaledCopy(image, usableSize(size.width), usableSize(size.height));
  if (!scaled) return -1;
  scaled->pixelAspect = static_cast<uint16_t>(c.frameAspect);
  const int32_t px = clampPan(evenUp(toOutput(c.panX, sx)), scaled->width - area.width, sx, &c.panX);
  const int32_t py = clampPan(evenUp(toOutput(c.panY, sy)), scaled->height - area.height, sy, &c.panY);
  return composeAndFree(scaled, picture, area.x - px, area.y - py);
}

int32_t drawStretched(Image* picture, FitArea area, const Image* image) {
  Image* scaled = scaledCopy(image, area.width, area.height);
  if (!scaled) return -1;
  return composeAndFree(scaled, picture, area.x, area.y);
}

int32_t drawTiled(OperatorState* state, Image* picture, const Image* image, double sx, double sy,
                  TileHeight rule) {
  const Composition& c = state->composition;
  const int64_t k = c.tileScale;
  // The tile at its scale in frame pixels first, then in output pixels; the output
  // tile is taken from the scaled one, so a small scale gives small tiles.
  Image* scaledTile = nullptr;
  if (k != 100) {
    const int64_t height = rule == TileHeight::kFramePair ? evenUp(static_cast<int32_t>(2 * image->height * k / 100)) / 2
                                                          : evenUp(static_cast<int32_t>(image->height * k / 100));
    scaledTile = scaledCopy(image, usableSize(evenUp(static_cast<int32_t>(image->width * k / 100))),
                            usableSize(height));
    if (!scaledTile) return -1;
  }
  const Image* frameTile = scaledTile ? scaledTile : image;
  Image* tile = scaledCopy(frameTile, usableSize(evenUp(toOutput(frameTile->width, sx))),
                           usableSize(evenUp(toOutput(frameTile->height, sy))));
  opFreeImage(scaledTile);
  if (!tile) return -1;
  // The picture already holds the background colour that shows between tiles.
  int32_t result = 0;
  const int32_t x0 = firstTileAt(picture->width, tile->width, toOutput(c.panX, sx));
  const int32_t y0 = firstTileAt(picture->height, tile->height, toOutput(c.panY, sy));
  for (int32_t y = y0; y < picture->height - 1 && result == 0; y += tile->height)
    for (int32_t x = x0; x < picture->width - 1 && result == 0; x += tile->width)
      result = fxComposeSP(tile, picture, x, y, 255.0, kFxComposeNormal);
  opFreeImage(tile);
  if (result != 0) MO3_ERROR("cannot draw the background tiles");
  return result == 0 ? 0 : -1;
}
