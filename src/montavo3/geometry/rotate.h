// Turning a picture about a point, with bilinear resampling for colour pictures.
#pragma once

#include <cstdint>

#include "host/op.h"
#include "pixels/picture_view.h"

// How result pixels map back into the source: for result pixel (j, i),
// xr = (j - centreX - shiftX) / resultAspect and yr = i - centreY - shiftY, and the
// sample point is X = (xr cos + yr sin) sourceAspect + centreX, Y = yr cos - xr sin + centreY.
struct RotationMap {
  double cosTheta, sinTheta;
  double sourceAspect, resultAspect;  // pixel aspects as ratios, 1.0 = square
  double centreX, centreY;
  int32_t shiftX, shiftY;  // half the growth of the result over the source, in whole pixels
};

// The angle in radians with the rounded pi every turned picture and box shares.
double rotationRadians(double angle);
// The size of the result for a width x height source turned by theta radians: the
// turned bounds plus 3, ceiled and rounded down to a multiple of 4.
void rotatedSize(int32_t width, int32_t height, double sourceAspect, double theta,
                 int32_t* resultWidth, int32_t* resultHeight);
// The sample point of result pixel (j, i).
inline void samplePoint(const RotationMap& m, int32_t j, int32_t i, double* x, double* y) {
  const double xr = (j - m.centreX - m.shiftX) / m.resultAspect;
  const double yr = i - m.centreY - m.shiftY;
  *x = (xr * m.cosTheta + yr * m.sinTheta) * m.sourceAspect + m.centreX;
  *y = yr * m.cosTheta - xr * m.sinTheta + m.centreY;
}

// The kernels that sample the rows: one pixel at a time on any processor, or with
// AVX2 or AVX-512 vectors. All give the same values.
enum class RotateKernel { kPortable, kAvx2, kAvx512 };
// The fastest kernel this processor runs, which the row functions take by default;
// they must not be given one it lacks.
RotateKernel fastestRotateKernel();

// Rows of a type-1 result, resampled bilinearly from the source.
void rotateWordRows(YuvaView source, YuvaView result, const RotationMap& map, RowRange rows,
                    RotateKernel kernel = fastestRotateKernel());
// Rows of an 8-bit or 16-bit result, each pixel the source value it falls on, 0 off it.
template <class T>
void rotateNearestRows(PlaneView<T> source, PlaneView<T> result, const RotationMap& map, RowRange rows,
                       RotateKernel kernel = fastestRotateKernel());

// The picture turned by angle degrees about (centreX, centreY), in a new picture that
// holds its turned bounds; the caller frees the old one. Angle 0 returns the picture
// itself, untouched. Type 1, 8-bit or 16-bit; null (logged) on failure.
Image* rotateImage(Image* picture, double centreX, double centreY, double angle);
