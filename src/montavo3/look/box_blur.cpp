// The box blur: a running sum over a window of 2r + 1 samples, first along the
// rows, then down the columns of the row results. Each sample costs one add and one
// subtract whatever the radius, and runs of one value cost less: a window inside a
// run averages to that value.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "look/look.h"
#include "operator_log.h"
#include "pixels/blocks.h"

// Channel c of a YUVA word is its byte c in memory, bits 8c .. 8c + 7 of the word.
static_assert(std::endian::native == std::endian::little);

namespace {

// Radii below this keep the window divisor n = 2r + 1 under 2^20, well inside the
// range where the division below is exact.
constexpr int32_t kRadiusLimit = 1 << 19;

// floor(x / n) for window sums x <= 255 n as a 32 x 32-bit multiply and a shift:
// m = ceil(2^s / n) with 2^s in (2^30 n, 2^31 n] fits 32 bits, and the overshoot
// x (m n - 2^s) < 255 n^2 < 2^s keeps floor(x m / 2^s) on floor(x / n).
struct WindowDivisor {
  uint32_t factor;
  int32_t shift;
};

WindowDivisor windowDivisor(int32_t n) {
  const auto divisor = static_cast<uint32_t>(n);
  const int32_t shift = 30 + std::bit_width(divisor);
  return {static_cast<uint32_t>(((uint64_t{1} << shift) + divisor - 1) / divisor), shift};
}

uint8_t windowAverage(uint32_t sum, WindowDivisor divisor) {
  return static_cast<uint8_t>((uint64_t{sum} * divisor.factor) >> divisor.shift);
}

// The 2r + 1 positions around a centre, clamped to 0 .. count - 1: `before` extra
// copies of the first sample, the positions first .. last, `after` extra copies of
// the last sample.
struct Window {
  int32_t before;
  int32_t first;
  int32_t last;
  int32_t after;
};

Window clampedWindow(int32_t centre, int32_t radius, int32_t count) {
  return {std::max(0, radius - centre), std::max(0, centre - radius), std::min(count - 1, centre + radius),
          std::max(0, centre + radius - (count - 1))};
}

// The first position from `from` on whose sample is not v, or `end`.
int32_t runEnd(const uint8_t* in, int32_t from, int32_t end, uint8_t v) {
  const uint64_t eightOfV = 0x0101010101010101u * v;
  int32_t x = from;
  while (x + 8 <= end && eightBytes(in + x) == eightOfV) x += 8;
  while (x < end && in[x] == v) ++x;
  return x;
}

// Steps of the middle of a row between tests for a flat window.
constexpr int32_t kSteps = 8;

// kSteps averages from the sum, which moves on by the entering and leaving samples;
// the sum after them.
uint32_t middleSteps(const uint8_t* entering, const uint8_t* leaving, uint8_t* out, uint32_t sum,
                     WindowDivisor divisor) {
#pragma GCC unroll 8
  for (int32_t k = 0; k < kSteps; ++k) {
    out[k] = windowAverage(sum, divisor);
    sum = sum + entering[k] - leaving[k];
  }
  return sum;
}

// One row's window averages. Only the first and last r columns clamp the window to
// the row. In between, a window whose sum is n times its centre sample may be flat:
// when it is, every window up to the end of its run averages to that sample.
void blurRow(const uint8_t* in, uint8_t* out, int32_t width, int32_t radius, WindowDivisor divisor) {
  const Window start = clampedWindow(0, radius, width);
  uint32_t sum = start.before * in[0] + start.after * in[width - 1];
  for (int32_t x = start.first; x <= start.last; ++x) sum += in[x];
  const auto clampedStep = [&](int32_t x) {
    out[x] = windowAverage(sum, divisor);
    sum = sum + in[std::min(x + radius + 1, width - 1)] - in[std::max(x - radius, 0)];
  };
  const auto n = static_cast<uint32_t>(2 * radius + 1);
  const int32_t middleBegin = std::min(radius, width);
  const int32_t middleEnd = std::max(middleBegin, width - radius - 1);
  int32_t x = 0;
  for (; x < middleBegin; ++x) clampedStep(x);
  while (x < middleEnd) {
    const uint8_t v = in[x];
    if (sum == n * v) {
      const int32_t end = runEnd(in, x - radius, width, v);
      if (end > x + radius) {
        // Past the row's end the last sample repeats: the run never ends.
        const int32_t stop = end == width ? width : end - radius;
        std::memset(out + x, v, static_cast<size_t>(stop - x));
        if (stop == width) return;
        // The window at stop: 2r samples of the run and the one that ends it.
        x = stop;
        sum = 2 * static_cast<uint32_t>(radius) * v + in[end];
        continue;
      }
    }
    if (x + kSteps <= middleEnd) {
      sum = middleSteps(in + x + radius + 1, in + x - radius, out + x, sum, divisor);
      x += kSteps;
    } else {
      clampedStep(x++);
    }
  }
  for (; x < width; ++x) clampedStep(x);
}

// One row of the column pass: the sums move on by the entering and leaving rows of
// the step before, then give the averages. Where those two rows agree the sums stay,
// and so do the averages of the row above (when there is one). Out of line: inlined
// where the divisor is made, GCC multiplies all 64 bits rather than 32 by 32.
[[gnu::noinline]] void blurColumnsRow(const uint8_t* entering, const uint8_t* leaving, const uint8_t* above, uint32_t* sums,
                    uint8_t* out, int32_t width, WindowDivisor divisor) {
  inBlocksOrWhole(
      0, width,
      [&](int32_t x) {
        if (!above || !sameBlock(entering + x, leaving + x)) return false;
        std::memcpy(out + x, above + x, kBlock);
        return true;
      },
      [&](int32_t x) {
        sums[x] = sums[x] + entering[x] - leaving[x];
        out[x] = windowAverage(sums[x], divisor);
      });
}

// The bits in which samples of the picture differ from its first, row by row until
// all of `wanted` do: a channel of one value everywhere is its own blur.
template <class Sample>
uint32_t differingBits(const PlaneView<Sample>& picture, uint32_t wanted) {
  uint32_t differing = 0;
  const Sample first = picture.pixels[0];
  for (int32_t y = 0; y < picture.height && (differing & wanted) != wanted; ++y) {
    const Sample* in = picture.row(y);
    inBlocks(0, picture.width, [&](int32_t x) { differing |= in[x] ^ first; });
  }
  return differing;
}

// Channel c of count words, out into a plane and back in.
void takeChannel(const uint32_t* words, int32_t c, uint8_t* plane, int32_t count) {
  inBlocks(0, count, [&](int32_t i) { plane[i] = static_cast<uint8_t>(words[i] >> (8 * c)); });
}

void putChannel(const uint8_t* plane, int32_t c, uint32_t* words, int32_t count) {
  const uint32_t others = ~(0xFFu << (8 * c));
  inBlocks(0, count, [&](int32_t i) { words[i] = (words[i] & others) | uint32_t{plane[i]} << (8 * c); });
}

}  // namespace

void boxBlurRows(MaskView source, uint8_t* rowAverages, int32_t radius, RowRange rows) {
  const WindowDivisor divisor = windowDivisor(2 * radius + 1);
  const auto width = static_cast<size_t>(source.width);
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    const uint8_t* in = source.row(y);
    uint8_t* out = rowAverages + y * width;
    // A row like the one above it has its averages.
    if (y > rows.begin && std::memcmp(in, in - width, width) == 0)
      std::memcpy(out, out - width, width);
    else
      blurRow(in, out, source.width, radius, divisor);
  }
}

void boxBlurColumns(const uint8_t* rowAverages, MaskView target, int32_t radius, uint32_t* columnSums,
                    RowRange rows) {
  if (rows.begin >= rows.end) return;
  const int32_t width = target.width;
  const int32_t height = target.height;
  const auto line = [&](int32_t y) { return rowAverages + static_cast<ptrdiff_t>(y) * width; };
  const WindowDivisor divisor = windowDivisor(2 * radius + 1);
  const Window start = clampedWindow(rows.begin, radius, height);
  const uint8_t* top = line(0);
  const uint8_t* bottom = line(height - 1);
  for (int32_t x = 0; x < width; ++x) columnSums[x] = start.before * top[x] + start.after * bottom[x];
  for (int32_t y = start.first; y <= start.last; ++y) {
    const uint8_t* in = line(y);
    for (int32_t x = 0; x < width; ++x) columnSums[x] += in[x];
  }
  // The first row takes the sums as they are: the same row enters and leaves.
  blurColumnsRow(top, top, nullptr, columnSums, target.row(rows.begin), width, divisor);
  for (int32_t y = rows.begin + 1; y < rows.end; ++y) {
    // The clamped rows stay in range.
    const uint8_t* entering = line(std::min(y + radius, height - 1));
    const uint8_t* leaving = line(std::max(y - 1 - radius, 0));
    blurColumnsRow(entering, leaving, target.row(y - 1), columnSums, target.row(y), width, divisor);
  }
}

int32_t boxBlur(Image* picture, int32_t channels, int32_t radius) {
  const bool isMask = picture->type == kImageMask;
  const int32_t pixelBytes = isMask ? 1 : 4;
  if (radius < 0 || radius >= kRadiusLimit || channels < 1 || channels > pixelBytes) {
    MO3_ERROR("cannot blur %d channels with radius %d", channels, radius);
    return -1;
  }
  // A window of one sample averages to it.
  if (radius == 0) return 0;
  const int32_t width = picture->width;
  const int32_t height = picture->height;
  // Host pictures have fewer than 2^30 pixels.
  const int32_t count = width * height;
  // The row averages, and for a YUVA picture the plane of the channel being blurred.
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(count) * (isMask ? 1 : 2)]);
  std::unique_ptr<uint32_t[]> columnSums(new (std::nothrow) uint32_t[static_cast<size_t>(width)]);
  if (!bytes || !columnSums) {
    MO3_ERROR("no memory to blur a %d x %d picture", width, height);
    return -1;
  }
  const auto blurPlane = [&](MaskView plane) {
    boxBlurRows(plane, bytes.get(), radius, allRows(plane));
    boxBlurColumns(bytes.get(), plane, radius, columnSums.get(), allRows(plane));
  };
  if (isMask) {
    if (differingBits(maskView(picture), 0xFFu)) blurPlane(maskView(picture));
    return 0;
  }
  auto* words = static_cast<uint32_t*>(picture->data);
  const uint32_t differing = differingBits(yuvaView(picture), ~0u >> (32 - 8 * channels));
  const MaskView plane{bytes.get() + count, width, height};
  for (int32_t c = 0; c < channels; ++c) {
    if (((differing >> (8 * c)) & 0xFFu) == 0) continue;
    takeChannel(words, c, plane.pixels, count);
    blurPlane(plane);
    putChannel(plane.pixels, c, words, count);
  }
  return 0;
}
