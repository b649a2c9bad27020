/*
 * Turns a picture by sizing a new one to its rotated bounds and filling each result pixel from the
 * source point it maps back to. rotateImage checks the type, gets the size from rotatedSize,
 * builds one RotationMap and passes all rows to the bilinear or nearest row function for that
 * type. The angle goes through rotationRadians for both the size and the map, so the two agree.
 */
#include "geometry/rotate.h"

#include <algorithm>
#include <cmath>

#include "operator_log.h"

namespace {

// Turned pictures and outline boxes use this rounded pi, not the full-precision one,
// so that their sizes agree (a 90-degree turn leaves cos a hair from 0).
constexpr double kRoundedPi = 3.141592654;

template <class T>
PlaneView<T> planeOf(const Image* picture) {
  return {static_cast<T*>(picture->data), picture->width, picture->height};
}

}  // namespace

double rotationRadians(double angle) { return angle / 180 * kRoundedPi; }

// A 100 x 50 picture with square pixels at 90 degrees spans a hair over 50 x 100; adding 3,
// ceiling to 54 x 104 and rounding down gives 52 x 104.
void rotatedSize(int32_t width, int32_t height, double sourceAspect, double theta,
                 int32_t* resultWidth, int32_t* resultHeight) {
  const double hx = 0.5 * static_cast<int32_t>(width / sourceAspect);
  const double hy = 0.5 * height;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  // The corners are taken about the picture's middle and lie symmetrically around 0, so starting
  // the bounds at 0 never widens them.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const double signX : {1.0, -1.0})
    for (const double signY : {1.0, -1.0}) {
      const double x = signX * hx * c + signY * hy * s;
      const double y = -signX * hx * s + signY * hy * c;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  *resultWidth = static_cast<int32_t>(std::ceil(maxX - minX + 3)) & ~3;
  *resultHeight = static_cast<int32_t>(std::ceil(maxY - minY + 3)) & ~3;
}

// The source is not freed here, on failure either. As angle 0 hands back the same pointer, a
// caller must compare the two before freeing the old picture.
Image* rotateImage(Image* picture, double centreX, double centreY, double angle) {
  if (angle == 0) return picture;
  if (picture->type != kImageYUVA && picture->type != kImageMask && picture->type != kImageWord) {
    MO3_ERROR("cannot turn a picture of type %d", picture->type);
    return nullptr;
  }
  const double theta = rotationRadians(angle);
  // pixelAspect is kept in thousandths: 1000 means square pixels.
  const double sourceAspect = picture->pixelAspect / 1000.0;
  int32_t width, height;
  rotatedSize(picture->width, picture->height, sourceAspect, theta, &width, &height);
  Image* result = opAllocImage(width, height, picture->type, 4);
  if (!result) {
    MO3_ERROR("no memory for a turned picture of %d x %d", width, height);
    return nullptr;
  }
  // The shifts put the source in the middle of the grown result: 100 to 104 wide gives 2. They go
  // negative when the result is narrower or lower.
  const RotationMap map{std::cos(theta), std::sin(theta), sourceAspect,
                        result->pixelAspect / 1000.0, centreX, centreY,
                        (width - picture->width) / 2, (height - picture->height) / 2};
  const RowRange rows{0, height};
  if (picture->type == kImageYUVA) rotateWordRows(yuvaView(picture), yuvaView(result), map, rows);
  else if (picture->type == kImageMask) rotateNearestRows(maskView(picture), maskView(result), map, rows);
  else rotateNearestRows(planeOf<uint16_t>(picture), planeOf<uint16_t>(result), map, rows);
  return result;
}
