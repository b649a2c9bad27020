// The soft edge: the shape mask shrunk and blurred back to its size, so that the
// layer fades out over its rim.
#include <algorithm>
#include <cstring>

#include "look/look.h"
#include "look/new_picture.h"
#include "operator_log.h"

void placeMask(MaskView source, MaskView target, int32_t left, int32_t top, RowRange targetRows) {
  const auto clear = [](uint8_t* out, int32_t count) { std::memset(out, 0, static_cast<size_t>(count)); };
  for (int32_t y = targetRows.begin; y < targetRows.end; ++y) {
    uint8_t* out = target.row(y);
    if (y < top || y >= top + source.height) {
      clear(out, target.width);
      continue;
    }
    clear(out, left);
    std::memcpy(out + left, source.row(y - top), static_cast<size_t>(source.width));
    clear(out + left + source.width, target.width - left - source.width);
  }
}

int32_t softEdgeLimit(const Layer* layer, int32_t width, int32_t height) {
  const int32_t s = std::min(layer->softEdge, std::min(width, height) / 2 - 2);
  return s < 1 ? 0 : s;
}

Image* softenMask(Image* mask, int32_t softEdge, Image** shrunkMask) {
  if (softEdge > 0) {
    const int32_t s = softEdge;
    Image* shrunk = resampledPicture(mask, mask->width - 2 * s, mask->height - 2 * s, "shrunk mask");
    Image* soft = shrunk ? newUnclearedPicture(mask->width, mask->height, kImageMask, "soft mask") : nullptr;
    if (soft) {
      placeMask(maskView(shrunk), maskView(soft), s, s, allRows(maskView(soft)));
      if (boxBlur(soft, 1, s) == 0) {
        *shrunkMask = shrunk;
        return soft;
      }
    }
    freePictures({shrunk, soft});
  }
  // No soft edge: the shadow follows the mask as it is.
  *shrunkMask = opCloneImage(mask, 0);
  if (!*shrunkMask) MO3_ERROR("no memory for a copy of the shape mask");
  return mask;
}
