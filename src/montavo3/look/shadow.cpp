// The shadow: a strength mask from the layer's shape (or its luma, for a screen
// blend), coloured, spread and blurred, cast at an offset in one of eight directions.
#include <algorithm>

#include "host/gx.h"
#include "host/ug.h"
#include "look/look.h"
#include "look/new_picture.h"
#include "montavo3.h"
#include "util/log.h"

namespace {

// Shadow pixels of strength 40 and less are dropped before blurring.
constexpr uint8_t kFaintShadow = 40;

// Radii whose spread picture could not be a host picture.
constexpr int32_t kWidestBlur = 32767;

// value x strength / 255 with both in 0 .. 255, truncated: full strength keeps the
// value, and the result stays a byte.
uint32_t scaledByStrength(uint32_t value, int32_t strength) {
  return value * static_cast<uint32_t>(strength) / 255u;
}

// Offsets are raised to even, as layer sizes are.
int32_t evenUp(int32_t value) { return value % 2 != 0 ? value + 1 : value; }

// Unit steps of shadowDirection 1 .. 8, clockwise from up; any other value is up-left.
constexpr int32_t kDirectionSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

}  // namespace

void scaleByStrength(MaskView source, MaskView target, int32_t strength, RowRange rows) {
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    const uint8_t* in = source.row(y);
    uint8_t* out = target.row(y);
    for (int32_t x = 0; x < target.width; ++x) out[x] = static_cast<uint8_t>(scaledByStrength(in[x], strength));
  }
}

void lumaWhereShape(YuvaView picture, MaskView shape, MaskView target, int32_t strength, RowRange rows) {
  const int32_t shapeLeft = centredOffset(target.width, shape.width);
  const int32_t shapeTop = centredOffset(target.height, shape.height);
  const int32_t pictureLeft = centredOffset(target.width, picture.width);
  const int32_t pictureTop = centredOffset(target.height, picture.height);
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    uint8_t* out = target.row(y);
    for (int32_t x = 0; x < target.width; ++x) {
      const int32_t sx = x - shapeLeft, sy = y - shapeTop;
      const int32_t px = x - pictureLeft, py = y - pictureTop;
      if (shape.contains(sx, sy) && shape.row(sy)[sx] && picture.contains(px, py))
        out[x] = static_cast<uint8_t>(scaledByStrength(lumaOf(picture.row(py)[px]), strength));
    }
  }
}

void colourWhereStrong(MaskView strengths, uint32_t colour, YuvaView shadow, RowRange rows) {
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    const uint8_t* in = strengths.row(y);
    uint32_t* out = shadow.row(y);
    for (int32_t x = 0; x < shadow.width; ++x)
      if (in[x] > kFaintShadow) out[x] = withAlpha(colour, scaledByStrength(alphaOf(colour), in[x]));
  }
}

void spreadShadow(YuvaView shadow, YuvaView canvas, int32_t margin, RowRange shadowRows) {
  for (int32_t y = shadowRows.begin; y < shadowRows.end; ++y) {
    const uint32_t* in = shadow.row(y);
    uint32_t* out = canvas.row(y + margin) + margin;
    for (int32_t x = 0; x < shadow.width; ++x)
      if (alphaOf(in[x])) out[x] = in[x];
  }
}

int32_t shadowStrength(const Layer* layer, int32_t opacity) {
  return isSet(layer->shadowFollowsOpacity) ? opacity : 255;
}

Image* shadowMask(const Layer* layer, const Image* maskedPicture, const Image* ring, const Image* shrunkMask,
                  int32_t strength) {
  const bool screen = isSet(layer->screenBlend);
  const Image* base = screen && ring ? ring : shrunkMask;
  Image* strengths = newPicture(base->width, base->height, kImageMask, "shadow mask");
  if (!strengths) return nullptr;
  const MaskView out = maskView(strengths);
  if (!screen || ring) scaleByStrength(maskView(base), out, strength, allRows(out));
  if (screen) lumaWhereShape(yuvaView(maskedPicture), maskView(shrunkMask), out, strength, allRows(out));
  return strengths;
}

ShadowOffset shadowOffset(const Layer* layer, double sx, double sy) {
  const double distance = 4.0 * layer->shadowDistance;
  const int32_t ox = evenUp(static_cast<int32_t>(distance / sx));
  const int32_t oy = evenUp(static_cast<int32_t>(distance / sy));
  const int32_t direction = layer->shadowDirection >= 1 && layer->shadowDirection <= 8 ? layer->shadowDirection : 8;
  const int32_t* step = kDirectionSteps[direction - 1];
  return {step[0] * ox, step[1] * oy};
}

Image* colouriseShadow(const Image* strengths, uint32_t colour) {
  Image* shadow = newPicture(strengths->width, strengths->height, kImageYUVA, "shadow picture");
  if (!shadow) return nullptr;
  gxSetImage(shadow, ugRGB2YUV(0), 0);
  colourWhereStrong(maskView(strengths), colour, yuvaView(shadow), allRows(yuvaView(shadow)));
  return shadow;
}

Image* blurShadow(Image* shadow, int32_t radius, uint32_t colour) {
  if (radius <= 0) return shadow;
  if (radius > kWidestBlur) {
    MO3_ERROR("shadow blur radius %d is too large", radius);
    return shadow;
  }
  Image* canvas = newPicture(shadow->width + 4 * radius, shadow->height + 4 * radius, kImageYUVA, "blurred shadow");
  if (!canvas) return shadow;
  gxSetImage(canvas, withAlpha(colour, 0), 0);
  spreadShadow(yuvaView(shadow), yuvaView(canvas), 2 * radius, allRows(yuvaView(shadow)));
  // Alpha, V and U; every pixel carries the colour, so only alpha really changes.
  if (boxBlur(canvas, 3, radius) != 0) {
    opFreeImage(canvas);
    return shadow;
  }
  opFreeImage(shadow);
  return canvas;
}
