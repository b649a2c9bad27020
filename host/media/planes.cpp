/*
 * Splits packed YUVA words into four byte planes and joins them again row by row, with the plane
 * pointers and strides taken from YuvaPlanes.
 */
#include "media/planes.h"

void yuvaPlanesResize(YuvaPlanes* planes, int32_t width, int32_t height) {
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
  // One buffer holds all four planes end to end. Resizing may move it, so the pointers are set
  // again below and copies taken earlier go stale.
  planes->bytes.resize(4 * size);
  planes->width = width;
  planes->height = height;
  for (int i = 0; i < 4; ++i) {
    // For 4 x 2 pixels the planes start at bytes 0, 8, 16 and 24.
    planes->plane[i] = planes->bytes.data() + i * size;
    planes->stride[i] = width;
  }
}

void wordsToPlanesRows(const PixelView& words, const YuvaPlanes& planes, int32_t y0, int32_t y1) {
  for (int32_t y = y0; y < y1; ++y) {
    const uint32_t* in = words.words(y);
    uint8_t* out[4];
    // Widened before multiplying, so the offset is not computed in 32 bits.
    for (int i = 0; i < 4; ++i) out[i] = planes.plane[i] + static_cast<ptrdiff_t>(y) * planes.stride[i];
    for (int32_t x = 0; x < words.width; ++x) {
      out[0][x] = static_cast<uint8_t>(in[x] >> 24);
      out[1][x] = static_cast<uint8_t>(in[x] >> 16);
      out[2][x] = static_cast<uint8_t>(in[x] >> 8);
      out[3][x] = static_cast<uint8_t>(in[x]);
    }
  }
}

void planesToWordsRows(const YuvaPlanes& planes, const PixelView& words, int32_t y0, int32_t y1) {
  for (int32_t y = y0; y < y1; ++y) {
    const uint8_t* in[4];
    for (int i = 0; i < 4; ++i) in[i] = planes.plane[i] + static_cast<ptrdiff_t>(y) * planes.stride[i];
    uint32_t* out = words.words(y);
    for (int32_t x = 0; x < words.width; ++x)
      out[x] = static_cast<uint32_t>(in[0][x]) << 24 | static_cast<uint32_t>(in[1][x]) << 16 |
               static_cast<uint32_t>(in[2][x]) << 8 | in[3][x];
  }
}
