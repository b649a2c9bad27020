// Running sums: each step adds the byte entering the window and drops the one leaving
// it, so a pass costs the same at every radius.
#include "ut/coverage_blur.h"

#include <utility>

namespace {

constexpr int kPasses = 3;

// One line of `count` bytes `step` apart.
void blurLine(const uint8_t* from, uint8_t* to, int32_t count, ptrdiff_t step, int32_t radius) {
  const uint32_t window = 2 * static_cast<uint32_t>(radius) + 1;
  uint32_t sum = 0;
  for (int32_t i = 0; i < radius && i < count; ++i) sum += from[i * step];
  for (int32_t i = 0; i < count; ++i) {
    if (i + radius < count) sum += from[(i + radius) * step];
    if (i - radius - 1 >= 0) sum -= from[(i - radius - 1) * step];
    to[i * step] = static_cast<uint8_t>(sum / window);
  }
}

}  // namespace

void boxBlurRows(const PixelView& from, const PixelView& to, int32_t radius, int32_t rowBegin,
                 int32_t rowEnd) {
  for (int32_t y = rowBegin; y < rowEnd; ++y) blurLine(from.row(y), to.row(y), from.width, 1, radius);
}

void boxBlurColumns(const PixelView& from, const PixelView& to, int32_t radius,
                    int32_t columnBegin, int32_t columnEnd) {
  for (int32_t x = columnBegin; x < columnEnd; ++x) {
    blurLine(from.data + x, to.data + x, from.height, from.lineStride, radius);
  }
}

void softenCoverage(const PixelView& coverage, const PixelView& scratch, int32_t radius) {
  // Six passes ping-pong between the two views and so end in coverage.
  const PixelView* from = &coverage;
  const PixelView* to = &scratch;
  for (int pass = 0; pass < 2 * kPasses; ++pass) {
    if (pass < kPasses) {
      boxBlurRows(*from, *to, radius, 0, coverage.height);
    } else {
      boxBlurColumns(*from, *to, radius, 0, coverage.width);
    }
    std::swap(from, to);
  }
}
