#include "format_frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Scales `from` into a new width x height picture, where `from` holds the top rows of
// a picture that would be `extentRows` tall: the operator cuts fields with whole
// lines, so a square-pixel frame of odd height loses its last line. The rows `from`
// holds go to the same share of the result and its last row is repeated below them,
// which keeps every line where the operator drew it to within half a line.
Image* scaledCovering(const Image* from, double extentRows, int32_t width, int32_t height) {
  Image* to = opAllocImage(width, height, kImageYUVA, 0);
  if (!to) return nullptr;
  const auto rows =
      static_cast<int32_t>(std::clamp<long>(std::lround(height * from->height / extentRows), 1, height));
  Image top = *to;  // the result's first rows, as a record of their own
  top.height = static_cast<int16_t>(rows);
  if (opScaleImage(from, &top, 0) != 0) {
    opFreeImage(to);
    return nullptr;
  }
  auto* pixels = static_cast<uint8_t*>(to->data);
  const uint8_t* last = pixels + static_cast<ptrdiff_t>(rows - 1) * to->lineStride;
  for (int32_t y = rows; y < height; ++y)
    std::memcpy(pixels + static_cast<ptrdiff_t>(y) * to->lineStride, last, static_cast<size_t>(width) * 4);
  return to;
}

}  // namespace

void squarePixelSize(const HostFormat& format, int32_t* width, int32_t* height) {
  auto w = static_cast<int16_t>(format.width);
  auto h = static_cast<int16_t>(format.height);
  opCalcDims(&w, &h, format.pixelAspect, format.width, format.height, 1000, 4);
  *width = w;
  *height = h;
}

bool fieldsMakeAFrame(const Image* field, const HostFormat& format) {
  return field->width == format.width && 2 * field->height == format.height;
}

Image* formatFrame(const Image* firstField, const Image* secondField, const HostFormat& format) {
  Image* frame = nullptr;
  if (fieldsMakeAFrame(firstField, format)) {
    frame = opMakeFrame(firstField, secondField, 0, 0);
  } else {
    int32_t squareWidth, squareHeight;
    squarePixelSize(format, &squareWidth, &squareHeight);
    if (format.interlaced) {
      // Each field on its own: its lines are one moment, the other field's another.
      const int32_t fieldHeight = format.height / 2;
      Image* first = scaledCovering(firstField, squareHeight / 2.0, format.width, fieldHeight);
      Image* second = first ? scaledCovering(secondField, squareHeight / 2.0, format.width, fieldHeight) : nullptr;
      if (second) frame = opMakeFrame(first, second, 0, 0);
      opFreeImage(first);
      opFreeImage(second);
    } else if (Image* whole = opMakeFrame(firstField, secondField, 0, 0)) {
      frame = scaledCovering(whole, squareHeight, format.width, format.height);
      opFreeImage(whole);
    }
  }
  if (frame) frame->pixelAspect = static_cast<uint16_t>(format.pixelAspect);
  return frame;
}
