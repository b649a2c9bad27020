#include <cstring>

#include "host/gx.h"

namespace {

// count copies of value, in blocks of a fixed length, which GCC turns into vector
// stores even at -O2 (where a loop of unknown length stays one store per pixel).
template <class Pixel>
void fillPixels(Pixel* pixels, size_t count, Pixel value) {
  constexpr size_t kBlock = 16;
  size_t i = 0;
  for (; i + kBlock <= count; i += kBlock)
    for (size_t k = 0; k < kBlock; ++k) pixels[i + k] = value;
  for (; i < count; ++i) pixels[i] = value;
}

}  // namespace

int32_t gxSetImage(Image* image, uint32_t colour, int32_t flags) {
  (void)flags;
  if (!image || !image->data) return -1;
  const size_t count = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
  switch (image->type) {
    case kImageYUVA:
      fillPixels(static_cast<uint32_t*>(image->data), count, colour);
      return 0;
    case kImageMask:
      std::memset(image->data, static_cast<int>(colour & 0xFF), count);
      return 0;
    case kImageWord:
      fillPixels(static_cast<uint16_t*>(image->data), count, static_cast<uint16_t>(colour));
      return 0;
    default:
      return -1;
  }
}
