#include <cstring>

#include "host/gx.h"

int32_t gxSetImage(Image* image, uint32_t colour, int32_t flags) {
  (void)flags;
  if (!image || !image->data) return -1;
  const size_t count = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
  switch (image->type) {
    case kImageYUVA: {
      auto* p = static_cast<uint32_t*>(image->data);
      for (size_t i = 0; i < count; ++i) p[i] = colour;
      return 0;
    }
    case kImageMask:
      std::memset(image->data, static_cast<int>(colour & 0xFF), count);
      return 0;
    case kImageWord: {
      auto* p = static_cast<uint16_t*>(image->data);
      for (size_t i = 0; i < count; ++i) p[i] = static_cast<uint16_t>(colour);
      return 0;
    }
    default:
      return -1;
  }
}
