// The box blur: a running sum over a window of 2r + 1 samples, first along the
// rows, then down the columns of the row results. Each sample costs one add and one
// subtract whatever the radius.
#include <algorithm>
#include <bit>
#include <memory>
#include <new>

#include "look/look.h"
#include "util/log.h"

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

uint32_t windowAverage(uint32_t sum, WindowDivisor divisor) {
  return static_cast<uint32_t>((uint64_t{sum} * divisor.factor) >> divisor.shift);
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

// A window average of equal samples is that sample, so a channel of one value
// everywhere is its own blur.
bool isUniform(ChannelView channel) {
  const uint8_t first = channel.samples[0];
  for (int32_t y = 0; y < channel.height; ++y) {
    const uint8_t* in = channel.samples + static_cast<ptrdiff_t>(y) * channel.lineBytes;
    for (int32_t x = 0; x < channel.width; ++x)
      if (in[static_cast<ptrdiff_t>(x) * channel.pixelBytes] != first) return false;
  }
  return true;
}

}  // namespace

void boxBlurRows(ChannelView source, uint16_t* rowAverages, int32_t radius, RowRange rows) {
  const int32_t width = source.width;
  const WindowDivisor divisor = windowDivisor(2 * radius + 1);
  const Window start = clampedWindow(0, radius, width);
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    const uint8_t* in = source.samples + static_cast<ptrdiff_t>(y) * source.lineBytes;
    const auto sample = [&](int32_t x) -> uint32_t { return in[static_cast<ptrdiff_t>(x) * source.pixelBytes]; };
    uint16_t* out = rowAverages + static_cast<ptrdiff_t>(y) * width;
    uint32_t sum = start.before * sample(0) + start.after * sample(width - 1);
    for (int32_t x = start.first; x <= start.last; ++x) sum += sample(x);
    for (int32_t x = 0; x < width; ++x) {
      out[x] = static_cast<uint16_t>(windowAverage(sum, divisor));
      sum += sample(std::min(x + radius + 1, width - 1));
      sum -= sample(std::max(x - radius, 0));
    }
  }
}

void boxBlurColumns(const uint16_t* rowAverages, ChannelView target, int32_t radius, uint32_t* columnSums,
                    RowRange rows) {
  if (rows.begin >= rows.end) return;
  const int32_t width = target.width;
  const int32_t height = target.height;
  const auto line = [&](int32_t y) { return rowAverages + static_cast<ptrdiff_t>(y) * width; };
  const WindowDivisor divisor = windowDivisor(2 * radius + 1);
  const Window start = clampedWindow(rows.begin, radius, height);
  const uint16_t* top = line(0);
  const uint16_t* bottom = line(height - 1);
  for (int32_t x = 0; x < width; ++x) columnSums[x] = start.before * top[x] + start.after * bottom[x];
  for (int32_t y = start.first; y <= start.last; ++y) {
    const uint16_t* in = line(y);
    for (int32_t x = 0; x < width; ++x) columnSums[x] += in[x];
  }
  for (int32_t y = rows.begin; y < rows.end; ++y) {
    uint8_t* out = target.samples + static_cast<ptrdiff_t>(y) * target.lineBytes;
    // The sums move on after every row, the last too; the clamped rows stay in range.
    const uint16_t* entering = line(std::min(y + radius + 1, height - 1));
    const uint16_t* leaving = line(std::max(y - radius, 0));
    for (int32_t x = 0; x < width; ++x) {
      out[static_cast<ptrdiff_t>(x) * target.pixelBytes] = static_cast<uint8_t>(windowAverage(columnSums[x], divisor));
      columnSums[x] = columnSums[x] + entering[x] - leaving[x];
    }
  }
}

int32_t boxBlur(Image* picture, int32_t channels, int32_t radius) {
  const int32_t pixelBytes = picture->type == kImageMask ? 1 : 4;
  if (radius < 0 || radius >= kRadiusLimit || channels < 1 || channels > pixelBytes) {
    MO3_ERROR("cannot blur %d channels with radius %d", channels, radius);
    return -1;
  }
  const int32_t width = picture->width;
  const int32_t height = picture->height;
  // One row-average buffer serves each channel in turn.
  std::unique_ptr<uint16_t[]> averages(new (std::nothrow) uint16_t[static_cast<size_t>(width) * height]);
  std::unique_ptr<uint32_t[]> columnSums(new (std::nothrow) uint32_t[static_cast<size_t>(width)]);
  if (!averages || !columnSums) {
    MO3_ERROR("no memory to blur a %d x %d picture", width, height);
    return -1;
  }
  for (int32_t c = 0; c < channels; ++c) {
    const ChannelView channel{static_cast<uint8_t*>(picture->data) + c, width, height, pixelBytes,
                              width * pixelBytes};
    if (isUniform(channel)) continue;
    boxBlurRows(channel, averages.get(), radius, {0, height});
    boxBlurColumns(averages.get(), channel, radius, columnSums.get(), {0, height});
  }
  return 0;
}
