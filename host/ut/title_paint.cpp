/*
 * Blends a face coverage mask over a shadow mask into 32-bit picture words, row by row, with no
 * state kept between pixels.
 */
#include "ut/title_paint.h"

#include "host/op.h"

namespace {

uint32_t byteOf(uint32_t word, int index) { return (word >> (8 * index)) & 0xFFu; }

}  // namespace

uint32_t titlePixel(uint32_t faceCoverage, uint32_t shadowCoverage, const TitleColours& colours) {
  // Every product below is at most 255 * 255, and each alpha stays a byte.
  const uint32_t faceAlpha = faceCoverage * byteOf(colours.face, 0) / 255;
  // The shadow gets only what the face leaves, so the sum below cannot pass 255. Half coverage 128
  // of an opaque face over full shadow of alpha 153 gives 128 + 153 * 127 / 255 = 204.
  const uint32_t shadowAlpha =
      shadowCoverage * byteOf(colours.shadow, 0) / 255 * (255 - faceAlpha) / 255;
  const uint32_t alpha = faceAlpha + shadowAlpha;
  if (alpha == 0) return kTransparentBlack;
  uint32_t word = alpha;
  for (int index = 1; index < 4; ++index) {
    // Adding alpha / 2 rounds to nearest; the early return above keeps the divisor from being
    // zero.
    const uint32_t mixed = (byteOf(colours.face, index) * faceAlpha +
                            byteOf(colours.shadow, index) * shadowAlpha + alpha / 2) / alpha;
    word |= mixed << (8 * index);
  }
  return word;
}

void paintTitleRows(const PixelView& face, const PixelView& shadow, const TitleColours& colours,
                    const PixelView& picture, int32_t rowBegin, int32_t rowEnd) {
  for (int32_t y = rowBegin; y < rowEnd; ++y) {
    const uint8_t* faceRow = face.row(y);
    const uint8_t* shadowRow = shadow.row(y);
    uint32_t* out = picture.words(y);
    for (int32_t x = 0; x < picture.width; ++x) out[x] = titlePixel(faceRow[x], shadowRow[x], colours);
  }
}
