// The shadow: a strength mask from the layer's shape (or its luma, for a screen
// blend), coloured, spread and blurred, cast at an offset in one of eight directions.
#include <algorithm>
#include <cstring>

#include "host/ug.h"
#include "look/look.h"
#include "look/new_picture.h"
#include "montavo3.h"
#include "operator_log.h"
#include "pixels/blocks.h"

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

// Row functions over count columns of the row they write, the rows they read
// shifted to the same columns.

// A block of 255, as inside a shape, scales at once.
void scaleRow(const uint8_t* in, uint8_t* out, int32_t strength, int32_t count) {
  inBlocksOrWhole(
      0, count,
      [&](int32_t x) {
        if (!fullBlock(in + x)) return false;
        std::memset(out + x, static_cast<int>(scaledByStrength(255, strength)), kBlock);
        return true;
      },
      [&](int32_t x) { out[x] = static_cast<uint8_t>(scaledByStrength(in[x], strength)); });
}

void lumaRow(const uint32_t* in, const uint8_t* cover, uint8_t* out, int32_t strength, int32_t count) {
  inBlocks(0, count, [&](int32_t x) {
    const auto luma = static_cast<uint8_t>(scaledByStrength(lumaOf(in[x]), strength));
    out[x] = cover[x] ? luma : out[x];
  });
}

// pixelFor holds the shadow pixel of every strength: a lookup costs less than the
// division per pixel.
void colourRow(const uint8_t* in, const uint32_t* pixelFor, uint32_t* out, int32_t count) {
  inBlocks(0, count, [&](int32_t x) { out[x] = pixelFor[in[x]]; });
}

uint32_t spreadPixel(uint32_t pixel, uint32_t clear) { return alphaOf(pixel) ? pixel : clear; }

void spreadRow(const uint32_t* in, uint32_t clear, uint32_t* out, int32_t count) {
  inBlocks(0, count, [&](int32_t x) { out[x] = spreadPixel(in[x], clear); });
}

// The alphas of a row of spread pixels (their own, or the clear colour's 0), and the
// bits in which the spread pixels differ from the clear colour.
uint32_t spreadAlphaRow(const uint32_t* in, uint32_t clear, uint8_t* out, int32_t count) {
  uint32_t differing = 0;
  inBlocks(0, count, [&](int32_t x) {
    out[x] = alphaOf(in[x]);
    differing |= spreadPixel(in[x], clear) ^ clear;
  });
  return differing;
}

void withAlphaRow(const uint8_t* alpha, uint32_t clear, uint32_t* out, int32_t count) {
  inBlocks(0, count, [&](int32_t x) { out[x] = withAlpha(clear, alpha[x]); });
}

// Row y of a canvas holding the shadow at (margin, margin): fill(x, count) for each
// stretch of columns off the shadow, inside(shadow row, x) for the shadow's columns
// from x on.
template <class Fill, class Inside>
void canvasRow(YuvaView shadow, int32_t width, int32_t margin, int32_t y, Fill fill, Inside inside) {
  const int32_t sy = y - margin;
  if (sy < 0 || sy >= shadow.height) {
    fill(0, width);
    return;
  }
  fill(0, margin);
  inside(shadow.row(sy), margin);
  fill(margin + shadow.width, width - margin - shadow.width);
}

}  // namespace

void scaleByStrength(MaskView source, MaskView target, int32_t strength, RowRange rows) {
  for (int32_t y = rows.begin; y < rows.end; ++y) scaleRow(source.row(y), target.row(y), strength, target.width);
}

void lumaWhereShape(YuvaView picture, MaskView shape, MaskView target, int32_t strength, RowRange rows) {
  const int32_t shapeLeft = centredOffset(target.width, shape.width);
  const int32_t shapeTop = centredOffset(target.height, shape.height);
  const int32_t pictureLeft = centredOffset(target.width, picture.width);
  const int32_t pictureTop = centredOffset(target.height, picture.height);
  // The columns where both the shape and the picture lie.
  const int32_t from = std::max({0, shapeLeft, pictureLeft});
  const int32_t to = std::min({target.width, shapeLeft + shape.width, pictureLeft + picture.width});
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    const int32_t sy = y - shapeTop, py = y - pictureTop;
    if (from >= to || sy < 0 || sy >= shape.height || py < 0 || py >= picture.height) continue;
    lumaRow(picture.row(py) + (from - pictureLeft), shape.row(sy) + (from - shapeLeft), target.row(y) + from,
            strength, to - from);
  }
}

void colourWhereStrong(MaskView strengths, uint32_t colour, uint32_t clear, YuvaView shadow, RowRange rows) {
  uint32_t pixelFor[256];
  for (uint32_t s = 0; s < 256; ++s)
    pixelFor[s] = s > kFaintShadow ? withAlpha(colour, scaledByStrength(alphaOf(colour), static_cast<int32_t>(s))) : clear;
  for (int32_t y = rows.begin; y < rows.end; ++y) colourRow(strengths.row(y), pixelFor, shadow.row(y), shadow.width);
}

void spreadShadow(YuvaView shadow, YuvaView canvas, int32_t margin, uint32_t clear, RowRange canvasRows) {
  for (int32_t y = canvasRows.begin; y < canvasRows.end; ++y) {
    uint32_t* out = canvas.row(y);
    canvasRow(
        shadow, canvas.width, margin, y, [&](int32_t x, int32_t count) { std::fill_n(out + x, count, clear); },
        [&](const uint32_t* in, int32_t x) { spreadRow(in, clear, out + x, shadow.width); });
  }
}

uint32_t spreadAlpha(YuvaView shadow, MaskView alpha, int32_t margin, uint32_t clear, RowRange canvasRows) {
  uint32_t differing = 0;
  for (int32_t y = canvasRows.begin; y < canvasRows.end; ++y) {
    uint8_t* out = alpha.row(y);
    canvasRow(
        shadow, alpha.width, margin, y, [&](int32_t x, int32_t count) { std::fill_n(out + x, count, 0); },
        [&](const uint32_t* in, int32_t x) { differing |= spreadAlphaRow(in, clear, out + x, shadow.width); });
  }
  return differing & ~0xFFu;
}

void clearWithAlpha(MaskView alpha, uint32_t clear, YuvaView canvas, RowRange rows) {
  for (int32_t y = rows.begin; y < rows.end; ++y) withAlphaRow(alpha.row(y), clear, canvas.row(y), canvas.width);
}

int32_t shadowStrength(const Layer* layer, int32_t opacity) {
  return isSet(layer->shadowFollowsOpacity) ? opacity : 255;
}

Image* shadowMask(const Layer* layer, const Image* maskedPicture, const Image* ring, const Image* shrunkMask,
                  int32_t strength) {
  const bool screen = isSet(layer->screenBlend);
  const Image* base = screen && ring ? ring : shrunkMask;
  // Scaled from the base, every pixel is written; the luma alone leaves 0 off the shape.
  const bool scaled = !screen || ring;
  Image* strengths = (scaled ? newUnclearedPicture : newPicture)(base->width, base->height, kImageMask, "shadow mask");
  if (!strengths) return nullptr;
  const MaskView out = maskView(strengths);
  if (scaled) scaleByStrength(maskView(base), out, strength, allRows(out));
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
  Image* shadow = newUnclearedPicture(strengths->width, strengths->height, kImageYUVA, "shadow picture");
  if (!shadow) return nullptr;
  colourWhereStrong(maskView(strengths), colour, ugRGB2YUV(0), yuvaView(shadow), allRows(yuvaView(shadow)));
  return shadow;
}

Image* blurShadow(Image* shadow, int32_t radius, uint32_t colour) {
  if (radius <= 0) return shadow;
  if (radius > kWidestBlur) {
    MO3_ERROR("shadow blur radius %d is too large", radius);
    return shadow;
  }
  const int32_t margin = 2 * radius;
  const int32_t width = shadow->width + 2 * margin;
  const int32_t height = shadow->height + 2 * margin;
  const uint32_t clear = withAlpha(colour, 0);
  Image* canvas = newUnclearedPicture(width, height, kImageYUVA, "blurred shadow");
  Image* alpha = canvas ? newUnclearedPicture(width, height, kImageMask, "shadow alpha") : nullptr;
  if (!alpha) {
    freePictures({canvas});
    return shadow;
  }
  // A shadow of the colour differs from the clear colour only in alpha: then only
  // its alpha is blurred and the canvas written once. Otherwise alpha, V and U.
  const YuvaView in = yuvaView(shadow);
  const bool alphaOnly = spreadAlpha(in, maskView(alpha), margin, clear, allRows(maskView(alpha))) == 0;
  if (alphaOnly) {
    if (boxBlur(alpha, 1, radius) == 0) {
      clearWithAlpha(maskView(alpha), clear, yuvaView(canvas), allRows(yuvaView(canvas)));
      freePictures({alpha, shadow});
      return canvas;
    }
  } else {
    spreadShadow(in, yuvaView(canvas), margin, clear, allRows(yuvaView(canvas)));
    if (boxBlur(canvas, 3, radius) == 0) {
      freePictures({alpha, shadow});
      return canvas;
    }
  }
  freePictures({alpha, canvas});
  return shadow;
}
