// Positions along a straight line with a trapezoidal speed profile (easedLine).
#include <algorithm>
#include <cmath>

#include "splpath/path_internal.h"

namespace {

// Retries of step 6 before the line falls back to constant speed. The text's values
// never need one (M stays above 0 for every ease); the bound only keeps nonsense input
// from looping forever.
constexpr int32_t kMaxRetries = 1000000;

}  // namespace

void easedLineLimited(int64_t count, int32_t easeOut, int32_t easeIn, PathPoint start,
                      PathPoint end, double* xs, double* ys, int64_t limit) {
  if (count <= 0 || limit <= 0) return;
  if (limit > count) limit = count;
  const double x1 = start.x;
  const double y1 = start.y;
  double x2 = end.x;
  const double y2 = end.y;

  // 1. A vertical line becomes very steep; y follows x on the line.
  if (x1 == x2) x2 += 0.01;
  const double k = (y2 - y1) / (x2 - x1);
  const double q = y2 - k * x2;
  int64_t w = 0;
  auto put = [&](double x) {
    if (w < limit) {
      xs[w] = x;
      ys[w] = k * x + q;
    }
    ++w;
  };

  // 2. Mean step.
  const double n = static_cast<double>(count);
  const double d = x2 - x1;
  const double f = d / n;
  auto constantSpeed = [&] {
    double x = x1;
    for (int64_t i = 0; i < limit; ++i) {
      put(x);
      x += f;
    }
  };

  // 3. No easing: constant steps by repeated addition.
  if (easeOut == 1 && easeIn == 1) return constantSpeed();

  // 4. Accelerations.
  const double r = n / 500.0;
  double a = easeAcceleration(easeOut, f, r);
  double g = easeAcceleration(easeIn, f, r);

  // 5. and 6. Phase lengths, widened accelerations until a constant stretch remains.
  int64_t vi = 0, ui = 0, m = 0;
  for (int32_t attempt = 0;; ++attempt) {
    // A phase of a nonsense acceleration (its sign opposite to the line's) counts as 0.
    vi = std::max(0, truncToInt(easePhase(n, d, a)));
    ui = std::max(0, truncToInt(easePhase(n, d, g)));
    if (vi == 0 && ui == 0) return constantSpeed();
    m = count - ui - vi;
    if (m > 0) break;
    if (attempt == kMaxRetries) return constantSpeed();
    a += 0.01;
    g += 0.01;
  }
  // 7. Accelerating, constant-speed and decelerating entries.
  for (int64_t j = 0; j < vi && w < limit; ++j) {
    const double jj = static_cast<double>(j) * static_cast<double>(j);
    put(x1 + jj * a / 2.0);
  }
  const double vv = static_cast<double>(vi) * static_cast<double>(vi);
  const double s1 = x1 + vv * a / 2.0;
  const double uu = static_cast<double>(ui - 1) * static_cast<double>(ui - 1);
  const double s2 = ui == 0 ? x2 : x2 - uu * g / 2.0;
  const double step = (s2 - s1) / static_cast<double>(m);
  double x = s1;
  for (int64_t i = 0; i < m && w < limit; ++i) {
    put(x);
    x += step;
  }
  for (int64_t j = ui - 1; j >= 0 && w < limit; --j) {
    const double jj = static_cast<double>(j) * static_cast<double>(j);
    put(x2 - jj * g / 2.0);
  }
}

void easedLine(int32_t count, int32_t easeOut, int32_t easeIn, PathPoint start, PathPoint end,
               double* xs, double* ys) {
  if (!xs || !ys) return;
  easedLineLimited(count, easeOut, easeIn, start, end, xs, ys, count);
}
