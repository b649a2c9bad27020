// The border ring: a band around the shape's rim, stamped with the round border
// brush, filled with a colour or an image, with the layer picture set inside it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "host/gx.h"
#include "look/look.h"
#include "look/new_picture.h"
#include "montavo3.h"
#include "render/render_state.h"
#include "util/log.h"

namespace {

// Ring and mask values of 10 and less are the faint fringe that scaling leaves
// around a shape; they count as outside.
constexpr uint8_t kFaint = 10;

bool isFaint(uint8_t value) { return value <= kFaint; }

// Only fully set brush pixels stamp, so a scaled brush keeps its hard round outline.
bool stamps(uint8_t brushValue) { return brushValue == 255; }

// Borders so wide that the bordered picture could not be a host picture.
constexpr uint32_t kWidestBorder = 16383;

bool isRimPixel(MaskView shape, int32_t x, int32_t y) {
  if (x == 0 || y == 0 || x == shape.width - 1 || y == shape.height - 1) return true;
  const uint8_t* above = shape.row(y - 1) + x;
  const uint8_t* here = shape.row(y) + x;
  const uint8_t* below = shape.row(y + 1) + x;
  return !above[-1] || !above[0] || !above[1] || !here[-1] || !here[1] || !below[-1] || !below[0] ||
         !below[1];
}

// The end of the run of rim pixels of the row that starts at x.
int32_t rimRunEnd(MaskView shape, int32_t x, int32_t y) {
  const uint8_t* in = shape.row(y);
  while (x + 1 < shape.width && in[x + 1] && isRimPixel(shape, x + 1, y)) ++x;
  return x;
}

// The picture the ring is cut from: the layer's colour, or its border image scaled.
Image* borderFill(const Layer* layer, int32_t width, int32_t height) {
  if (layer->borderType == 2) {
    Image* fill = newPicture(width, height, kImageYUVA, "border picture");
    if (fill) gxSetImage(fill, layer->borderColour, 0);
    return fill;
  }
  Image* image = txGetOpImage(&layer->borderImageName, kImageYUVA, 4);
  if (!image) {
    MO3_ERROR("cannot read the layer's border image");
    return nullptr;
  }
  Image* fill = resampledPicture(image, width, height, "border picture");
  opFreeImage(image);
  return fill;
}

}  // namespace

int32_t brushSpans(MaskView brush, BrushSpan* spans) {
  int32_t count = 0;
  for (int32_t y = 0; y < brush.height; ++y) {
    const uint8_t* in = brush.row(y);
    for (int32_t x = 0; x < brush.width; ++x) {
      if (!stamps(in[x])) continue;
      const int32_t first = x;
      while (x + 1 < brush.width && stamps(in[x + 1])) ++x;
      if (spans) spans[count] = {y, first, x};
      ++count;
    }
  }
  return count;
}

void stampRim(MaskView shape, const BrushSpan* spans, int32_t spanCount, MaskView ring, RowRange shapeRows) {
  for (int32_t y = shapeRows.begin; y < shapeRows.end; ++y) {
    const uint8_t* in = shape.row(y);
    for (int32_t x = 0; x < shape.width; ++x) {
      if (!in[x] || !isRimPixel(shape, x, y)) continue;
      // The brush stamped at each pixel of a run of rim pixels: the shifted copies of
      // one span join into a single span from the first copy's start to the last's end.
      const int32_t last = rimRunEnd(shape, x, y);
      for (int32_t i = 0; i < spanCount; ++i) {
        const BrushSpan& span = spans[i];
        std::memset(ring.row(y + span.row) + x + span.first, 255, static_cast<size_t>(last - x + span.last - span.first + 1));
      }
      x = last;
    }
  }
}

void splitRingAndShape(MaskView shape, MaskView ring, MaskView outerShape, RowRange ringRows) {
  const int32_t left = centredOffset(ring.width, shape.width);
  const int32_t top = centredOffset(ring.height, shape.height);
  for (int32_t y = ringRows.begin; y < ringRows.end; ++y) {
    uint8_t* band = ring.row(y);
    uint8_t* outer = outerShape.row(y);
    for (int32_t x = 0; x < ring.width; ++x) {
      const bool inShape = shape.contains(x - left, y - top) && shape.row(y - top)[x - left] != 0;
      if (inShape) band[x] = 0;
      outer[x] = inShape || band[x] ? 255 : 0;
    }
  }
}

void paintBorder(YuvaView picture, MaskView shape, MaskView ring, YuvaView border, RowRange borderRows) {
  const int32_t left = centredOffset(border.width, shape.width);
  const int32_t top = centredOffset(border.height, shape.height);
  for (int32_t y = borderRows.begin; y < borderRows.end; ++y) {
    const uint8_t* band = ring.row(y);
    uint32_t* out = border.row(y);
    for (int32_t x = 0; x < border.width; ++x) {
      const uint8_t cover = shape.contains(x - left, y - top) ? shape.row(y - top)[x - left] : 0;
      if (cover) {
        const uint32_t pixel = picture.row(y - top)[x - left];
        out[x] = isFaint(cover) ? withAlpha(pixel, 0) : pixel;
      } else if (isFaint(band[x])) {
        out[x] = withAlpha(out[x], 0);
      }
    }
  }
}

int32_t borderThickness(int32_t width, int32_t height, int32_t borderWidth) {
  // Unsigned: a negative percentage reads as a huge one and is refused as too wide.
  const uint32_t across = static_cast<uint32_t>(width) * static_cast<uint32_t>(borderWidth) / 100u;
  const uint32_t down = static_cast<uint32_t>(height) * static_cast<uint32_t>(borderWidth) / 100u;
  const uint32_t b = std::min(across - across % 2, down - down % 2);
  return b > kWidestBorder ? -1 : static_cast<int32_t>(b);
}

BorderedPicture addBorder(Image* picture, Image* mask, const Layer* layer) {
  const int32_t b = borderThickness(picture->width, picture->height, layer->borderWidth);
  if (b == 0) return {picture, mask, nullptr, 0};
  if (b < 0) {
    MO3_ERROR("border of %d%% is too wide for a %d x %d picture", layer->borderWidth, picture->width,
              picture->height);
    return {};
  }
  if (!gRender.borderBrush) {
    MO3_ERROR("no border brush");
    return {};
  }
  const int32_t width = picture->width + 2 * b;
  const int32_t height = picture->height + 2 * b;
  Image* brush = resampledPicture(gRender.borderBrush, 2 * b, 2 * b, "border brush");
  Image* ring = brush ? newPicture(width, height, kImageMask, "border ring") : nullptr;
  Image* outer = ring ? newPicture(width, height, kImageMask, "bordered shape") : nullptr;
  Image* border = outer ? borderFill(layer, width, height) : nullptr;
  if (!border) {
    freePictures({brush, ring, outer});
    return {};
  }
  const int32_t spanCount = brushSpans(maskView(brush), nullptr);
  std::unique_ptr<BrushSpan[]> spans(new (std::nothrow) BrushSpan[static_cast<size_t>(spanCount)]);
  if (!spans) {
    MO3_ERROR("no memory for the border brush's %d spans", spanCount);
    freePictures({brush, ring, outer, border});
    return {};
  }
  brushSpans(maskView(brush), spans.get());
  opFreeImage(brush);
  const MaskView shape = maskView(mask);
  stampRim(shape, spans.get(), spanCount, maskView(ring), allRows(shape));
  splitRingAndShape(shape, maskView(ring), maskView(outer), allRows(maskView(ring)));
  paintBorder(yuvaView(picture), shape, maskView(ring), yuvaView(border), allRows(yuvaView(border)));
  opFreeImage(picture);
  opFreeImage(mask);
  return {border, outer, ring, b};
}
