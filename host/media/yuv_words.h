// Planar 8-bit YUV into type-1 words in one pass over the picture: the colour
// samples brought to every pixel by linear interpolation between the two nearest
// samples of their grid, the colour matrix to studio-range BT.601, and the packing
// into words. No picture in between: each row is read once and written once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/view.h"

// Studio-range BT.601 from the source's samples: rows Y, U, V over
// (Y - lumaOffset, U - 128, V - 128), in 14-bit fixed point. The identity (16384 on
// the diagonal, offset 16) leaves studio-range BT.601 as it is.
struct YuvMatrix {
  int32_t m[3][3];
  int32_t lumaOffset;
};

constexpr YuvMatrix kIdentityMatrix = {{{16384, 0, 0}, {0, 16384, 0}, {0, 0, 16384}}, 16};

// The planes of a picture of width x height: Y, U, V and A (A null: opaque). U and V
// hold one sample per 2^chromaShiftX columns and 2^chromaShiftY rows (0 or 1 each),
// sited on the even columns, or halfway between two columns where chromaCentredX is
// set, and halfway between two rows when they are halved vertically.
struct YuvPlanes {
  const uint8_t* plane[4];
  ptrdiff_t stride[4];
  int32_t width;
  int32_t height;
  int chromaShiftX;
  int chromaShiftY;
  bool chromaCentredX;
};

// The kernels that take the middle of each row: none (the plain code does it all), AVX2
// or AVX-512BW vectors. All give the same words.
enum class YuvKernel { kPlain, kAvx2, kAvx512 };
// The fastest kernel this processor runs, which the conversions take by default; they
// must not be given one it lacks.
YuvKernel fastestYuvKernel();

// Rows y0 .. y1 - 1 of the picture into the words of `out`, which has its size.
void yuvToWordsRows(const YuvPlanes& in, const YuvMatrix& matrix, const PixelView& out, int32_t y0,
                    int32_t y1, YuvKernel kernel = fastestYuvKernel());
// The picture's rows parity, parity + 2, ... into the rows of `field`, which is as wide
// as the picture and half as high (its lower half, for an odd height).
void yuvToWordsField(const YuvPlanes& in, const YuvMatrix& matrix, int32_t parity, const PixelView& field,
                     YuvKernel kernel = fastestYuvKernel());
