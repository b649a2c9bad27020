// Resource bitmaps into host pictures.
#include "host/op.h"
#include "media/rgba.h"
#include "media/view.h"

// The source is a wrapper (type 98) around a resource bitmap's 0xRRGGBBAA words (see
// res.h); the result is a new type-1 picture of the same size and pixel aspect.
Image* opConvertImage(const Image* source, int32_t type, int32_t) {
  if (!source || !source->data || source->type != kImageWrapper || type != kImageYUVA)
    return nullptr;
  Image* image = opAllocImage(source->width, source->height, kImageYUVA, 0);
  if (!image) return nullptr;
  image->pixelAspect = source->pixelAspect;
  rgbaToYuvaRows(viewOf(source), viewOf(image), 0, image->height);
  return image;
}
