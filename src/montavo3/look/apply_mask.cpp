// Mask application: the layer picture cut to its (soft) shape.
#include <algorithm>

#include "host/gx.h"
#include "look/look.h"
#include "look/new_picture.h"

void maskPicture(YuvaView picture, MaskView mask, YuvaView result, RowRange resultRows) {
  const int32_t left = centredOffset(result.width, picture.width);
  const int32_t top = centredOffset(result.height, picture.height);
  const int32_t from = std::max(left, 0);
  const int32_t to = std::min(left + picture.width, result.width);
  for (int32_t y = std::max(resultRows.begin, top); y < std::min(resultRows.end, top + picture.height); ++y) {
    const uint32_t* in = picture.row(y - top);
    const uint8_t* cover = mask.row(y);
    uint32_t* out = result.row(y);
    for (int32_t x = from; x < to; ++x) {
      const uint32_t pixel = in[x - left];
      out[x] = withAlpha(pixel, std::min(alphaOf(pixel), cover[x]));
    }
  }
}

Image* applyMask(Image* picture, const Image* mask) {
  Image* result = newPicture(mask->width, mask->height, kImageYUVA, "masked picture");
  if (!result) return nullptr;
  gxSetImage(result, kTransparentBlack, 0);
  maskPicture(yuvaView(picture), maskView(mask), yuvaView(result), allRows(yuvaView(result)));
  opFreeImage(picture);
  return result;
}
