#include "geometry/crop_scale.h"

#include <algorithm>
#include <cstring>

#include "geometry/scaled_copy.h"
#include "operator_log.h"
#include "pixels/blocks.h"
#include "pixels/picture_view.h"

namespace {

// Alpha below which a scaled pixel counts as clear: scaling smears a little alpha
// outward from the picture's edges.
constexpr uint32_t kFaintAlphaBelow = 10;

struct SourceRect {
  int32_t left, top, right, bottom;  // inclusive
};

// A crop drawn on a larger picture than the source (cropRight or cropBottom beyond
// it) is shrunk by that ratio, then the rectangle is clipped to the source.
SourceRect cropRect(const LayerState& s, int32_t width, int32_t height) {
  if (s.cropLeft == -1) return {0, 0, width - 1, height - 1};
  SourceRect r{s.cropLeft, s.cropTop, s.cropRight, s.cropBottom};
  const auto shrink = [&r](double ratio) {
    r = {static_cast<int32_t>(r.left / ratio), static_cast<int32_t>(r.top / ratio),
         static_cast<int32_t>(r.right / ratio), static_cast<int32_t>(r.bottom / ratio)};
  };
  if (r.right > width - 1) shrink(static_cast<double>(r.right) / width);
  if (r.bottom > height - 1) shrink(static_cast<double>(r.bottom) / height);
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width - 1),
          std::min(r.bottom, height - 1)};
}

void clearFaintAlphaRows(YuvaView picture, RowRange rows) {
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    uint32_t* row = picture.row(y);
    inBlocks(0, picture.width, [row](int32_t x) {
      row[x] = alphaOf(row[x]) < kFaintAlphaBelow ? withAlpha(row[x], 0) : row[x];
    });
  }
}

// The rectangle copied row by row into a picture of its own.
Image* copyRect(const Image* source, const SourceRect& r) {
  Image* part = opAllocImage(r.right - r.left + 1, r.bottom - r.top + 1, kImageYUVA, 0);
  if (!part) return nullptr;
  part->pixelAspect = source->pixelAspect;
  const YuvaView from = yuvaView(source);
  const YuvaView to = yuvaView(part);
  for (int32_t y = 0; y < part->height; ++y)
    std::memcpy(to.row(y), from.row(r.top + y) + r.left, static_cast<size_t>(part->width) * 4);
  return part;
}

// The crop scaled into a new width x height picture; null (logged) on failure.
Image* scaledCrop(const Image* source, const SourceRect& r, int32_t width, int32_t height) {
  if (r.right < r.left || r.bottom < r.top) {
    MO3_ERROR("the crop %d,%d..%d,%d lies outside a %d x %d source", r.left, r.top, r.right,
              r.bottom, source->width, source->height);
    return nullptr;
  }
  // The whole source needs no copy of its own.
  if (r.left == 0 && r.top == 0 && r.right == source->width - 1 && r.bottom == source->height - 1)
    return scaledCopy(source, width, height);
  Image* part = copyRect(source, r);
  if (!part) {
    MO3_ERROR("no memory for a crop of %d x %d", r.right - r.left + 1, r.bottom - r.top + 1);
    return nullptr;
  }
  Image* result = scaledCopy(part, width, height);
  opFreeImage(part);
  return result;
}

}  // namespace

Image* cropAndScale(Image* source, const LayerState& state, int32_t width, int32_t height) {
  const SourceRect r = cropRect(state, source->width, source->height);
  // A whole source fetched at the layer's size already is the scaled crop.
  const bool asItIs = r.left == 0 && r.top == 0 && r.right == width - 1 &&
                      r.bottom == height - 1 && source->width == width && source->height == height;
  Image* result = asItIs ? source : scaledCrop(source, r, width, height);
  if (result != source) opFreeImage(source);
  if (result) clearFaintAlphaRows(yuvaView(result), {0, result->height});
  return result;
}
