#include <algorithm>
#include <cmath>

#include "host/op.h"

// Converts the picture's width by the ratio of pixel aspects (so that it keeps its
// shape on the target), then scales it to the largest size inside the target box.
int32_t opCalcDims(int16_t* width, int16_t* height, int32_t sourceAspect, int32_t targetWidth,
                   int32_t targetHeight, int32_t targetAspect, int32_t flags) {
  (void)flags;
  if (!width || !height || *width <= 0 || *height <= 0 || sourceAspect <= 0 ||
      targetAspect <= 0 || targetWidth <= 0 || targetHeight <= 0)
    return -1;
  const double w = static_cast<double>(*width) * sourceAspect / targetAspect;
  const double h = *height;
  const double scale = std::min(targetWidth / w, targetHeight / h);
  *width = static_cast<int16_t>(std::clamp<long>(std::lround(w * scale), 1, targetWidth));
  *height = static_cast<int16_t>(std::clamp<long>(std::lround(h * scale), 1, targetHeight));
  return 0;
}
