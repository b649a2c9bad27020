#include "render/background_fit.h"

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

// Keeps an output-pixel pan within 0 .. limit; a pan beyond goes back into the
// composition in frame pixels (even), so the editor shows where the image stops.
int32_t clampPan(int32_t pan, int32_t limit, double divisor, int16_t* framePan) {
  if (pan < 0) {
    *framePan = 0;
    return 0;
  }
  if (pan > limit) {
    *framePan = static_cast<int16_t>(evenUp(static_cast<int32_t>(limit * divisor)));
    return limit;
  }
  return pan;
}

// The first tile's corner on one axis: centred, moved by the pan, even, then stepped
// back by whole tiles until it reaches 0 or less so the tiles cover column or row 0.
int32_t firstTileAt(int32_t size, int32_t tile, int32_t pan) {
  int32_t at = evenUp((size - tile) / 2 - pan);
  while (at > 0) at -= tile;
  return at;
}

}  // namespace

int32_t drawFilled(OperatorState* state, Image* picture, const Image* image, double sx, double sy) {
  Composition& c = state->composition;
  const int32_t width = picture->width;
  const int32_t height = picture->height;
  int16_t u = static_cast<int16_t>(evenUp(toOutput(image->width, sx)));
  int16_t v = static_cast<int16_t>(evenUp(toOutput(image->height, sy)));
  opCalcDims(&u, &v, image->pixelAspect, width, height, c.frameAspect, 4);
  const double cover = u < width ? static_cast<double>(width) / u
                                 : (v < height ? static_cast<double>(height) / v : 1.0);
  Image* scaled = scaledCopy(image, evenUp(static_cast<int32_t>(u * cover)),
                             evenUp(static_cast<int32_t>(v * cover)));
  if (!scaled) return -1;
  scaled->pixelAspect = static_cast<uint16_t>(c.frameAspect);
  const int32_t px = clampPan(evenUp(toOutput(c.panX, sx)), scaled->width - width, sx, &c.panX);
  const int32_t py = clampPan(evenUp(toOutput(c.panY, sy)), scaled->height - height, sy, &c.panY);
  return composeAndFree(scaled, picture, -px, -py);
}

int32_t drawStretched(Image* picture, const Image* image) {
  Image* scaled = scaledCopy(image, picture->width, picture->height);
  if (!scaled) return -1;
  return composeAndFree(scaled, picture, 0, 0);
}

int32_t drawTiled(OperatorState* state, Image* picture, const Image* image, double sx, double sy) {
  const Composition& c = state->composition;
  const int64_t k = c.tileScale;
  // The tile at its scale in frame pixels first (its height evened as a frame of two
  // fields), then in output pixels.
  Image* scaledTile = nullptr;
  if (k != 100) {
    scaledTile = scaledCopy(image, evenUp(static_cast<int32_t>(image->width * k / 100)),
                            evenUp(static_cast<int32_t>(2 * image->height * k / 100)) / 2);
    if (!scaledTile) return -1;
  }
  const Image* frameTile = scaledTile ? scaledTile : image;
  Image* tile = scaledCopy(frameTile, evenUp(toOutput(frameTile->width, sx)),
                           evenUp(toOutput(frameTile->height, sy)));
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
