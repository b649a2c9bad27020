// Mask application: the layer picture cut to its (soft) shape.
#include <algorithm>
#include <cstring>

#include "look/look.h"
#include "look/new_picture.h"
#include "pixels/blocks.h"

namespace {

// Under a mask of 255 every alpha is its own smaller: the picture is copied.
void cutRow(const uint32_t* in, const uint8_t* cover, uint32_t* out, int32_t count) {
  inBlocksOrWhole(
      0, count,
      [&](int32_t x) {
        if (!fullBlock(cover + x)) return false;
        std::memcpy(out + x, in + x, kBlock * sizeof *out);
        return true;
      },
      [&](int32_t x) {
        // The smaller alpha wins: a pixel of alpha 200 under a mask value of 128 gets 128, one of
        // alpha 90 keeps 90.
        const uint32_t pixel = in[x];
        out[x] = withAlpha(pixel, std::min(alphaOf(pixel), cover[x]));
      });
}

void clearRow(uint32_t* out, int32_t count) { std::fill(out, out + count, kTransparentBlack); }

}  // namespace

// The mask must be as large as the result, since both are read by the same row and column; only
// the picture is centred. Rows outside resultRows are left untouched.
void maskPicture(YuvaView picture, MaskView mask, YuvaView result, RowRange resultRows) {
  const int32_t left = centredOffset(result.width, picture.width);
  const int32_t top = centredOffset(result.height, picture.height);
  // A picture 60 wide in a result 100 wide has left 20 and fills columns 20 to 79. One 140 wide
  // has left -20: from is 0, to is 100, and reading starts at its column 20.
  const int32_t from = std::clamp(left, 0, result.width);
  const int32_t to = std::clamp(left + picture.width, from, result.width);
  for (int32_t y = resultRows.begin; y < resultRows.end; ++y) {
    uint32_t* out = result.row(y);
    const int32_t py = y - top;
    if (py < 0 || py >= picture.height) {
      clearRow(out, result.width);
      continue;
    }
    clearRow(out, from);
    cutRow(picture.row(py) + (from - left), mask.row(y) + from, out + from, to - from);
    clearRow(out + to, result.width - to);
  }
}

// On success the picture is freed and the result takes its place; on failure the caller still
// holds it. The mask stays the caller's in both cases.
Image* applyMask(Image* picture, const Image* mask) {
  Image* result = newUnclearedPicture(mask->width, mask->height, kImageYUVA, "masked picture");
  if (!result) return nullptr;
  maskPicture(yuvaView(picture), maskView(mask), yuvaView(result), allRows(yuvaView(result)));
  opFreeImage(picture);
  return result;
}
