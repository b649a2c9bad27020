// The shape mask: where the layer picture may be seen.
#include "look/look.h"
#include "look/new_picture.h"
#include "montavo3.h"
#include "operator_log.h"
#include "pixels/blocks.h"

namespace {

// A mask image lets the picture through only where it is near white: 240 and up.
constexpr uint8_t kMaskShowsFrom = 240;

bool maskShows(uint8_t value) { return value >= kMaskShowsFrom; }

void alphaRow(const uint32_t* in, uint8_t* out, int32_t width) {
  inBlocks(0, width, [&](int32_t x) { out[x] = alphaOf(in[x]); });
}

// On entry out holds the scaled mask image, and it is overwritten in place, so a row must be run
// only once. With alpha 128, a mask value of 240 gives 128 and 239 gives 0.
void keepRow(const uint32_t* in, uint8_t* out, int32_t width) {
  inBlocks(0, width, [&](int32_t x) {
    const uint8_t alpha = alphaOf(in[x]);
    out[x] = maskShows(out[x]) ? alpha : 0;
  });
}

}  // namespace

void alphaToMask(YuvaView picture, MaskView mask, RowRange rows) {
  for (int32_t y = rows.begin; y < rows.end; ++y) alphaRow(picture.row(y), mask.row(y), mask.width);
}

void keepWhereMaskShows(YuvaView picture, MaskView mask, RowRange rows) {
  for (int32_t y = rows.begin; y < rows.end; ++y) keepRow(picture.row(y), mask.row(y), mask.width);
}

Image* shapeMask(const Image* picture, const Layer* layer) {
  if (!isSet(layer->maskOn)) {
    // Uncleared memory will do, because alphaToMask writes each pixel of the picture's size.
    Image* mask = newUnclearedPicture(picture->width, picture->height, kImageMask, "shape mask");
    if (mask) alphaToMask(yuvaView(picture), maskView(mask), allRows(maskView(mask)));
    return mask;
  }
  Image* maskImage = txGetOpImage(&layer->maskName, kImageMask, 0);
  if (!maskImage) {
    MO3_ERROR("cannot read the layer's mask image");
    return nullptr;
  }
  // The mask image is stretched to the picture's size whatever its own proportions, and the 240
  // threshold is applied after scaling.
  Image* mask = resampledPicture(maskImage, picture->width, picture->height, "shape mask");
  // Scaling has made its own picture, so the mask image is released before the result is checked,
  // and a failed scaling does not leak it.
  opFreeImage(maskImage);
  if (mask) keepWhereMaskShows(yuvaView(picture), maskView(mask), allRows(maskView(mask)));
  return mask;
}
