// Host pictures: allocation, copies and the live-image count.
#include <cstdlib>
#include <cstring>

#include "core/picture_pool.h"
#include "core/session.h"
#include "host/op.h"

namespace {

int bytesPerPixel(int32_t type) {
  switch (type) {
    case kImageYUVA: return 4;
    case kImageMask: return 1;
    case kImageWord: return 2;
    case kImageWrapper: return 4;
    default: return 0;
  }
}

// The record handed out and, behind it, the size of its pixel buffer as allocated,
// which is what the buffer goes back to the pool as.
struct PictureBlock {
  Image image;
  size_t bytes;
};

}  // namespace

Image* opAllocImage(int32_t width, int32_t height, int32_t type, int32_t flags) {
  const HostSession& s = hostSession();
  if (width == -1 && height == -1) {
    // The host's field size, or its preview field size for the preview query.
    const bool preview = (flags & 4) != 0;
    width = preview ? s.previewWidth : s.format.width;
    height = (preview ? s.previewHeight : s.format.height) / 2;
  }
  const int bpp = bytesPerPixel(type);
  if (bpp == 0 || width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  const int32_t lineStride = width * bpp;
  if (lineStride > 32767 && type != kImageWrapper) {
    // Line strides are 16-bit in the record; wider pictures cannot be described.
    return nullptr;
  }
  auto* block = static_cast<PictureBlock*>(std::calloc(1, sizeof(PictureBlock)));
  if (!block) return nullptr;
  Image* image = &block->image;
  if (type != kImageWrapper) {
    // Not cleared: every caller writes the pixels it reads, and a frame's worth of
    // clearing per picture would cost as much as drawing it.
    block->bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bpp);
    image->data = takePixelBuffer(block->bytes);
    if (!image->data) {
      std::free(block);
      return nullptr;
    }
  }
  image->width = static_cast<int16_t>(width);
  image->height = static_cast<int16_t>(height);
  image->type = type;
  image->pixelStride = static_cast<int16_t>(bpp);
  image->lineStride = static_cast<int16_t>(lineStride);
  image->pixelAspect = static_cast<uint16_t>(s.format.pixelAspect);
  image->flags = static_cast<uint16_t>(flags);
  ++hostSession().liveImages;
  return image;
}

void opFreeImage(Image* image) {
  if (!image) return;
  auto* block = reinterpret_cast<PictureBlock*>(image);
  if (image->type != kImageWrapper) keepPixelBuffer(image->data, block->bytes);
  std::free(block);
  --hostSession().liveImages;
}

Image* opCloneImage(const Image* image, int32_t flags) {
  (void)flags;
  if (!image || image->type == kImageWrapper) return nullptr;
  Image* copy = opAllocImage(image->width, image->height, image->type, image->flags);
  if (!copy) return nullptr;
  std::memcpy(copy->data, image->data,
              static_cast<size_t>(image->lineStride) * static_cast<size_t>(image->height));
  copy->pixelAspect = image->pixelAspect;
  return copy;
}
