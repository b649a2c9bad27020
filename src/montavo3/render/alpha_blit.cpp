/*
 * Places one picture on another, clipped to the destination: YUVA words blend by the source's
 * alpha, mask bytes simply replace. alphaBlit checks the types and clips once, then hands the
 * whole rectangle to one of the row functions, which do no bounds checks themselves.
 */
#include "render/alpha_blit.h"

#include <cstring>

#include "cpu_features.h"
#include "operator_log.h"
#include "render/alpha_blit_avx2.h"

// With AVX2 eight columns at a time, the last few of each row one by one.
void blendOverRows(YuvaView source, YuvaView destination, const BlitRect& r, RowRange rows) {
  // Rows count from the rectangle's top, so separate ranges of one rectangle write separate
  // destination rows.
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    const uint32_t* s = source.row(r.sourceY + y) + r.sourceX;
    uint32_t* d = destination.row(r.destinationY + y) + r.destinationX;
    // The vector call returns the column to go on from; without AVX2 that is 0 and this loop does
    // the whole row.
    for (int32_t x = cpuFeatures().avx2 ? blendOverColumnsAvx2(s, d, r.width) : 0; x < r.width; ++x)
      d[x] = blendOver(s[x], d[x]);
  }
}

void copyMaskRows(MaskView source, MaskView destination, const BlitRect& r, RowRange rows) {
  for (int32_t y = rows.begin; y < rows.end; ++y)
    std::memcpy(destination.row(r.destinationY + y) + r.destinationX,
                source.row(r.sourceY + y) + r.sourceX, static_cast<size_t>(r.width));
}

int32_t alphaBlit(const Image* source, Image* destination, int32_t x, int32_t y) {
  const bool words = source->type == kImageYUVA && destination->type == kImageYUVA;
  const bool masks = source->type == kImageMask && destination->type == kImageMask;
  if (!words && !masks) {
    MO3_ERROR("cannot blend a picture of type %d onto one of type %d", source->type,
              destination->type);
    return -1;
  }
  const BlitRect r = clipBlit(source->width, source->height, destination->width,
                              destination->height, x, y);
  if (words) blendOverRows(yuvaView(source), yuvaView(destination), r, {0, r.height});
  else copyMaskRows(maskView(source), maskView(destination), r, {0, r.height});
  return 0;
}
