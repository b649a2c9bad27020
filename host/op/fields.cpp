// Frames and fields: interleaving two fields, cutting one out, de-interlacing.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/op.h"

namespace {

uint8_t* row(const Image* image, int y) {
  return static_cast<uint8_t*>(image->data) + static_cast<ptrdiff_t>(y) * image->lineStride;
}

}  // namespace

Image* opMakeFrame(const Image* firstField, const Image* secondField, int32_t, int32_t) {
  if (!firstField || !secondField || firstField->type != secondField->type ||
      firstField->width != secondField->width || firstField->height != secondField->height)
    return nullptr;
  Image* frame = opAllocImage(firstField->width, 2 * firstField->height, firstField->type, 0);
  if (!frame) return nullptr;
  frame->pixelAspect = firstField->pixelAspect;
  const size_t bytes = static_cast<size_t>(firstField->lineStride);
  for (int y = 0; y < firstField->height; ++y) {
    std::memcpy(row(frame, 2 * y), row(firstField, y), bytes);
    std::memcpy(row(frame, 2 * y + 1), row(secondField, y), bytes);
  }
  return frame;
}

Image* opMakeField(const Image* frame, int32_t, int32_t parity) {
  if (!frame || frame->height < 2) return nullptr;
  Image* field = opAllocImage(frame->width, frame->height / 2, frame->type, 0);
  if (!field) return nullptr;
  field->pixelAspect = frame->pixelAspect;
  const int p = parity ? 1 : 0;
  for (int y = 0; y < field->height; ++y)
    std::memcpy(row(field, y), row(frame, 2 * y + p), static_cast<size_t>(frame->lineStride));
  return field;
}

// Replaces every second-field line by the mean of the first-field lines around it,
// byte by byte (each byte of a type-1 word is one channel), rounding halves up.
int32_t opDeInterlace(Image* frame, int32_t, int32_t) {
  if (!frame || frame->height < 2) return -1;
  const size_t bytes = static_cast<size_t>(frame->lineStride);
  for (int y = 1; y < frame->height; y += 2) {
    const uint8_t* above = row(frame, y - 1);
    const uint8_t* below = y + 1 < frame->height ? row(frame, y + 1) : above;
    uint8_t* line = row(frame, y);
    size_t i = 0;
    // Eight bytes at a time: (a | b) - ((a ^ b) >> 1 within each byte) is exactly
    // (a + b + 1) >> 1 for every byte, with no carry between bytes.
    for (; i + 8 <= bytes; i += 8) {
      uint64_t a, b;
      std::memcpy(&a, above + i, 8);
      std::memcpy(&b, below + i, 8);
      const uint64_t mean = (a | b) - (((a ^ b) & 0xFEFEFEFEFEFEFEFEull) >> 1);
      std::memcpy(line + i, &mean, 8);
    }
    for (; i < bytes; ++i) line[i] = static_cast<uint8_t>((above[i] + below[i] + 1) >> 1);
  }
  return 0;
}
