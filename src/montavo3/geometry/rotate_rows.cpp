// The row kernels of turned pictures: columns whose samples miss the source are filled
// at once, the rest sampled one by one or by a vector kernel of rotate_columns.h.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "cpu_features.h"
#include "geometry/rotate_sample.h"

namespace {

template <class T>
using ColumnKernel = int32_t (*)(PlaneView<T>, T*, const RotationMap&, int32_t, int32_t, int32_t);

// Leaves every column to the one-by-one loop.
template <class T>
int32_t noVectorColumns(PlaneView<T>, T*, const RotationMap&, int32_t, int32_t begin, int32_t) {
  return begin;
}

// Pixels begin .. end - 1 set to value. Runs of bytes and of 16-bit zeros become
// memset, but std::fill stores words one at a time at -O2, so they go 16 bytes at a time.
template <class T>
void fillRun(T* begin, T* end, T value) {
  if constexpr (sizeof(T) == 4) {
    const __m128i four = _mm_set1_epi32(static_cast<int32_t>(value));
    for (; begin + 4 <= end; begin += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(begin), four);
  }
  std::fill(begin, end, value);
}

// Rows of a result whose pixels are sample(source, x, y) at their sample points, and
// off where no sample can reach the source.
template <class T, T (*sample)(PlaneView<T>, double, double)>
void rotateRows(PlaneView<T> source, PlaneView<T> result, const RotationMap& m, RowRange rows,
                ColumnKernel<T> vectorColumns, T off) {
  for (int32_t i = rows.begin; i < rows.end; ++i) {
    T* out = result.row(i);
    int32_t begin, end;
    sampledColumns(m, i, source.width, source.height, result.width, &begin, &end);
    fillRun(out, out + begin, off);
    for (int32_t j = vectorColumns(source, out, m, i, begin, end); j < end; ++j) {
      double x, y;
      samplePoint(m, j, i, &x, &y);
      out[j] = sample(source, x, y);
    }
    fillRun(out + end, out + result.width, off);
  }
}

// The column kernel of the kind asked for.
template <class Kernel>
Kernel pick(RotateKernel kernel, Kernel portable, Kernel avx2, Kernel avx512) {
  return kernel == RotateKernel::kAvx512 ? avx512 : kernel == RotateKernel::kAvx2 ? avx2 : portable;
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

RotateKernel fastestRotateKernel() {
  const CpuFeatures& cpu = cpuFeatures();
  return cpu.avx512 ? RotateKernel::kAvx512 : cpu.avx2 ? RotateKernel::kAvx2 : RotateKernel::kPortable;
}

void rotateWordRows(YuvaView source, YuvaView result, const RotationMap& map, RowRange rows,
                    RotateKernel kernel) {
  rotateRows<uint32_t, sampleWord>(
      source, result, map, rows,
      pick<ColumnKernel<uint32_t>>(kernel, noVectorColumns<uint32_t>, wordColumnsAvx2, wordColumnsAvx512),
      kTransparentBlack);
}

template <class T>
void rotateNearestRows(PlaneView<T> source, PlaneView<T> result, const RotationMap& map, RowRange rows,
                       RotateKernel kernel) {
  rotateRows<T, sampleNearest<T>>(
      source, result, map, rows,
      pick<ColumnKernel<T>>(kernel, noVectorColumns<T>, nearestColumnsAvx2, nearestColumnsAvx512), T{0});
}

template void rotateNearestRows<uint8_t>(MaskView, MaskView, const RotationMap&, RowRange, RotateKernel);
template void rotateNearestRows<uint16_t>(PlaneView<uint16_t>, PlaneView<uint16_t>, const RotationMap&,
                                          RowRange, RotateKernel);
