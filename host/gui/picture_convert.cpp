/*
 * Converts a YUVA host picture into the packed screen words of a gadget's picture, one pixel at a
 * time. A picture that fails the checks gives false and leaves the target as it was.
 */
#include "gui/picture_convert.h"

#include <cstring>

#include "gui/draw.h"
#include "host/ug.h"

bool guiPictureFromImage(GuiPicture* picture, const Image* image, uint32_t backdrop) {
  if (!image || !image->data || image->type != kImageYUVA || image->width <= 0 || image->height <= 0)
    return false;
  picture->width = image->width;
  picture->height = image->height;
  picture->pixels.resize(static_cast<size_t>(image->width) * image->height);
  const auto* base = static_cast<const uint8_t*>(image->data);
  for (int32_t y = 0; y < image->height; ++y) {
    // Source rows are found by lineStride, so padding between them is skipped; the target has
    // none.
    const uint8_t* row = base + static_cast<ptrdiff_t>(y) * image->lineStride;
    for (int32_t x = 0; x < image->width; ++x) {
      uint32_t word;
      std::memcpy(&word, row + static_cast<ptrdiff_t>(x) * image->pixelStride, 4);
      const uint32_t argb = ugYUV2ARGB_ColorBoost(word);
      // For blending, the low byte of the YUVA word replaces the top byte of the converted colour:
      // an alpha of 0x80 becomes 0x80000000.
      picture->pixels[static_cast<size_t>(y) * image->width + x] =
          backdrop ? guiBlend(backdrop, (argb & 0xFFFFFFu) | (word & 0xFF) << 24, 255) : argb;
    }
  }
  return true;
}
