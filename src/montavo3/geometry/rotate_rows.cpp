// The row kernel of turned colour pictures: columns whose samples miss the source are
// filled at once, the rest sampled one by one or, with AVX2, four at a time.
#include <algorithm>
#include <cmath>

#include "geometry/rotate_sample.h"

namespace {

using ColumnKernel = int32_t (*)(YuvaView, uint32_t*, const RotationMap&, int32_t, int32_t, int32_t);

// Leaves every column to the one-by-one loop.
int32_t noVectorColumns(YuvaView, uint32_t*, const RotationMap&, int32_t, int32_t begin, int32_t) {
  return begin;
}

void rotateRows(YuvaView source, YuvaView result, const RotationMap& m, RowRange rows,
                ColumnKernel vectorColumns) {
  for (int32_t i = rows.begin; i < rows.end; ++i) {
    uint32_t* out = result.row(i);
    int32_t begin, end;
    sampledColumns(m, i, source.width, source.height, result.width, &begin, &end);
    std::fill(out, out + begin, kTransparentBlack);
    for (int32_t j = vectorColumns(source, out, m, i, begin, end); j < end; ++j) {
      double x, y;
      samplePoint(m, j, i, &x, &y);
      out[j] = sampleWord(source, x, y);
    }
    std::fill(out + end, out + result.width, kTransparentBlack);
  }
}

}  // namespace

// The sample point moves linearly along a row, so each source bound cuts the row once;
// the bounds lie two pixels beyond the band the rule still reads, and a column more is
// kept on either side.
void sampledColumns(const RotationMap& m, int32_t i, int32_t sourceWidth, int32_t sourceHeight,
                    int32_t resultWidth, int32_t* begin, int32_t* end) {
  double x0, y0, x1, y1;
  samplePoint(m, 0, i, &x0, &y0);
  samplePoint(m, 1, i, &x1, &y1);
  double low = 0, high = resultWidth;
  const auto limit = [&](double start, double step, double lowBound, double highBound) {
    if (std::fabs(step) < 1e-9) {
      if (start < lowBound || start > highBound) high = low;
      return;
    }
    double a = (lowBound - start) / step;
    double b = (highBound - start) / step;
    if (a > b) std::swap(a, b);
    low = std::max(low, a);
    high = std::min(high, b);
  };
  limit(x0, x1 - x0, -3.0, sourceWidth + 2.0);
  limit(y0, y1 - y0, -3.0, sourceHeight + 2.0);
  if (high <= low) {
    *begin = *end = 0;
    return;
  }
  *begin = std::clamp(static_cast<int32_t>(std::floor(low)) - 1, 0, resultWidth);
  *end = std::clamp(static_cast<int32_t>(std::ceil(high)) + 2, *begin, resultWidth);
}

void rotateWordRows(YuvaView source, YuvaView result, const RotationMap& map, RowRange rows) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  rotateRows(source, result, map, rows, avx2 ? rotateColumnsAvx2 : noVectorColumns);
}

void rotateWordRowsOneByOne(YuvaView source, YuvaView result, const RotationMap& map, RowRange rows) {
  rotateRows(source, result, map, rows, noVectorColumns);
}
