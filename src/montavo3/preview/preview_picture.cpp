/*
 * Allocates the preview picture and does its plain pixel work: locating the frame area, filling,
 * copying and clearing around it. Fills and copies first cut their rectangle to the picture, so
 * callers may pass areas that hang over an edge or are empty.
 */
#include "preview/preview_picture.h"

#include <algorithm>
#include <cstring>

#include "host/gx.h"
#include "host/ug.h"
#include "splpath.h"
#include "operator_log.h"

namespace {

// The area cut to the picture's bounds; width or height 0 or less when nothing is left.
FitArea clipped(const Image* picture, FitArea a) {
  // An area 100 wide at x -30 gives x0 0 and x1 70, so 70 columns remain. The corner moves with
  // the cut, and copyPictureAt derives its source offset from that.
  const int32_t x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
  const int32_t x1 = std::min(a.x + a.width, static_cast<int32_t>(picture->width));
  const int32_t y1 = std::min(a.y + a.height, static_cast<int32_t>(picture->height));
  return {x0, y0, x1 - x0, y1 - y0};
}

uint32_t* wordAt(const Image* picture, int32_t x, int32_t y) {
  // Rows follow each other without padding, so the width is the stride in words.
  return static_cast<uint32_t*>(picture->data) + static_cast<ptrdiff_t>(y) * picture->width + x;
}

}  // namespace

Image* newPreviewPicture(const PreviewGeometry& geometry) {
  Image* picture = opAllocImage(geometry.previewWidth, geometry.previewHeight, kImageYUVA, 0);
  if (!picture) {
    MO3_ERROR("no memory for a %d x %d preview picture", geometry.previewWidth,
              geometry.previewHeight);
    return nullptr;
  }
  picture->pixelAspect = 1000;
  gxSetImage(picture, ugGetNewGuiColorYUV(kUgGuiColourBackdrop), 0);
  return picture;
}

FitArea frameArea(const PreviewGeometry& geometry) {
  // A divisor of zero or less counts as 1, which keeps the division valid.
  const int32_t zoom = geometry.zoomDivisor > 0 ? geometry.zoomDivisor : 1;
  return {geometry.insetX, geometry.insetY, geometry.previewWidth / zoom,
          geometry.previewHeight / zoom};
}

void fillArea(Image* picture, FitArea area, uint32_t word) {
  const FitArea a = clipped(picture, area);
  // A negative height ends the loop at once, but a negative width must be raised to 0 for the
  // fill.
  for (int32_t y = a.y; y < a.y + a.height; ++y) std::fill_n(wordAt(picture, a.x, y), std::max(a.width, 0), word);
}

void copyPictureAt(const Image* source, Image* picture, int32_t x, int32_t y) {
  const FitArea a = clipped(picture, {x, y, source->width, source->height});
  if (a.width <= 0) return;
  for (int32_t row = a.y; row < a.y + a.height; ++row)
    std::memcpy(wordAt(picture, a.x, row), wordAt(source, a.x - x, row - y),
                static_cast<size_t>(a.width) * 4);
}

void clearAroundArea(Image* picture, FitArea area) {
  const uint32_t backdrop = ugGetNewGuiColorYUV(kUgGuiColourBackdrop);
  // Four strips that do not overlap: with a 720 x 480 picture and a 360 x 240 area at (180, 120),
  // 120 full rows above and below, and 180 columns on each side of the area's own rows.
  const int32_t w = picture->width, h = picture->height;
  fillArea(picture, {0, 0, w, area.y}, backdrop);
  fillArea(picture, {0, area.y + area.height, w, h - area.y - area.height}, backdrop);
  fillArea(picture, {0, area.y, area.x, area.height}, backdrop);
  fillArea(picture, {area.x + area.width, area.y, w - area.x - area.width, area.height}, backdrop);
}
