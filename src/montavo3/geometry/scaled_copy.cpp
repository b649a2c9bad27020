/*
 * Allocates a picture, has the host scale into it and passes it to the caller, who owns it; a
 * failed copy is freed.
 */
#include "geometry/scaled_copy.h"

#include "operator_log.h"

Image* scaledCopy(const Image* picture, int32_t width, int32_t height) {
  Image* copy = opAllocImage(width, height, picture->type, 0);
  if (copy && opScaleImage(picture, copy, 0) == 0) {
    copy->pixelAspect = picture->pixelAspect;
    return copy;
  }
  opFreeImage(copy);
  MO3_ERROR("cannot scale a %d x %d picture to %d x %d", picture->width, picture->height, width,
            height);
  return nullptr;
}
