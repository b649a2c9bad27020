/*
 * Turns an editor resource image into a YUVA picture and stamps it onto the preview. The caller of
 * loadHandleImage owns the result and can draw it many times before freeing it.
 */
#include <algorithm>

#include "host/ug.h"
#include "montavo3.h"
#include "preview/overlays.h"
#include "operator_log.h"

Image* loadHandleImage(OperatorState* state, int32_t number) {
  const int32_t line = state->overlay.overlayLineWidth;
  // With a line width of 4 the arrow is asked for at 24 and every other handle at 32.
  const int32_t size = number == kHandleArrow ? line * 6 : line * 6 + 8;
  const ResImage* resource = ugGetScaledResImage2(state->editor.images, number, size, 0, kUgScaleFit);
  Image* wrapper = resource ? opAllocImage(resource->width, resource->height, kImageWrapper, 264) : nullptr;
  if (!wrapper) {
    MO3_ERROR("cannot load handle image %d", number);
    return nullptr;
  }
  // The resource keeps its pixels: the wrapper only lends them to the conversion.
  wrapper->data = resource->pixels;
  Image* handle = opConvertImage(wrapper, kImageYUVA, 1);
  // Detached before the free, so that freeing the wrapper cannot take the resource's pixels with
  // it.
  wrapper->data = nullptr;
  opFreeImage(wrapper);
  if (!handle) {
    MO3_ERROR("cannot convert handle image %d", number);
    return nullptr;
  }
  handle->pixelAspect = 1000;  // square, so that an arrow keeps its shape when turned
  return handle;
}

void drawHandleImage(const Image* handle, Image* picture, int32_t x, int32_t y) {
  if (!handle || !picture) return;
  const auto* from = static_cast<const uint32_t*>(handle->data);
  auto* to = static_cast<uint32_t*>(picture->data);
  // Clips in handle coordinates: y = -3 starts at handle row 3, and y = 90 in a picture 100 high
  // stops before row 10. A handle wholly outside gives an empty range.
  const int32_t i0 = std::max(0, -y), i1 = std::min<int32_t>(handle->height, picture->height - y);
  const int32_t j0 = std::max(0, -x), j1 = std::min<int32_t>(handle->width, picture->width - x);
  for (int32_t i = i0; i < i1; ++i)
    for (int32_t j = j0; j < j1; ++j) {
      const uint32_t word = from[i * handle->width + j];
      if ((word & 0xFFu) > 230) to[(y + i) * picture->width + x + j] = word;
    }
}
