// Every shape is a signed distance function (negative inside); a pixel's coverage is
// how far its centre lies inside the rim, in pixels, clamped to 0..1. Shapes are
// painted one over the other with premultiplied "over".
#include "res/icon_raster.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
  double x;
  double y;
};

double length(double x, double y) { return std::sqrt(x * x + y * y); }

// Projects p onto the segment and clamps the foot t to its ends, so past an end the distance is to
// the end point, which rounds stroke ends. For p (5,3) and a segment (0,0) to (4,0), t is 1.25,
// clamped to 1.
double segmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // A segment of length zero counts as a point; without the test this would divide by zero.
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return length(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Steps by one point, so neighbouring segments share an end: six values give two segments.
double polylineDistance(Point p, const std::vector<double>& v) {
  double d = 1e9;
  for (size_t i = 0; i + 3 < v.size(); i += 2)
    d = std::min(d, segmentDistance(p, {v[i], v[i + 1]}, {v[i + 2], v[i + 3]}));
  return d;
}

double roundRectDistance(Point p, const std::vector<double>& v) {
  const double w = v[2], h = v[3];
  const double r = std::clamp(v.size() > 4 ? v[4] : 0.0, 0.0, std::min(w, h) / 2);
  // qx and qy measure from the rectangle shrunk by r on each side; taking r off at the end rounds
  // the corners. In a 10 x 6 rectangle with r 1 the centre has qx -4 and qy -2, giving -2 - 1 =
  // -3, the distance to the nearest side.
  const double qx = std::abs(p.x - (v[0] + w / 2)) - (w / 2 - r);
  const double qy = std::abs(p.y - (v[1] + h / 2)) - (h / 2 - r);
  return length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

double polygonDistance(Point p, const std::vector<double>& v) {
  bool inside = false;
  double d = 1e9;
  const size_t n = v.size() / 2;
  // j trails i and starts at the last vertex, so the closing edge is included.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point a{v[2 * i], v[2 * i + 1]}, b{v[2 * j], v[2 * j + 1]};
    d = std::min(d, segmentDistance(p, a, b));
    // Each edge crossed by a ray towards greater x flips the side. The first test also keeps b.y -
    // a.y from being zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside ? -d : d;
}

// Distance to the arc line itself, with round ends where it stops.
double arcDistance(Point p, const std::vector<double>& v) {
  const double cx = v[0], cy = v[1], r = v[2];
  const double a0 = v[3] * kPi / 180, a1 = v[4] * kPi / 180;
  const double lo = std::min(a0, a1), hi = std::max(a0, a1);
  // atan2 answers within half a turn of 0, so angles below the arc's start are raised by full
  // turns: on an arc from 270 to 450 degrees, 45 becomes 405 and lies on it.
  double a = std::atan2(p.y - cy, p.x - cx);
  while (a < lo) a += 2 * kPi;
  if (a <= hi) return std::abs(length(p.x - cx, p.y - cy) - r);
  const Point e0{cx + r * std::cos(a0), cy + r * std::sin(a0)};
  const Point e1{cx + r * std::cos(a1), cy + r * std::sin(a1)};
  return std::min(length(p.x - e0.x, p.y - e0.y), length(p.x - e1.x, p.y - e1.y));
}

double shapeDistance(const IconShape& s, Point p) {
  const std::vector<double>& v = s.values;
  // Strokes straddle their line, half the width on either side; filled shapes ignore the width.
  const double half = s.width / 2;
  switch (s.op) {
    case IconOp::kLine: return polylineDistance(p, v) - half;
    case IconOp::kRect: return roundRectDistance(p, v);
    case IconOp::kFrame: return std::abs(roundRectDistance(p, v)) - half;
    case IconOp::kDisc: return length(p.x - v[0], p.y - v[1]) - v[2];
    case IconOp::kRing: return std::abs(length(p.x - v[0], p.y - v[1]) - v[2]) - half;
    case IconOp::kArc: return arcDistance(p, v) - half;
    case IconOp::kPoly: return polygonDistance(p, v);
  }
  return 1e9;
}

struct Premultiplied {
  double r = 0, g = 0, b = 0, a = 0;
};

// Coverage scales the colour's alpha, so half-covered opaque white on an empty pixel leaves 0.5 in
// all four fields, which toWord turns into 0xFFFFFF80.
void paintOver(Premultiplied* dst, uint32_t rgba, double coverage) {
  const double a = (rgba & 0xFF) / 255.0 * coverage;
  dst->r = ((rgba >> 24) & 0xFF) / 255.0 * a + dst->r * (1 - a);
  dst->g = ((rgba >> 16) & 0xFF) / 255.0 * a + dst->g * (1 - a);
  dst->b = ((rgba >> 8) & 0xFF) / 255.0 * a + dst->b * (1 - a);
  dst->a = a + dst->a * (1 - a);
}

uint32_t toWord(const Premultiplied& p) {
  // An empty pixel has no colour to recover, and the division by alpha below needs it above zero.
  if (p.a <= 0) return 0;
  auto byte = [&](double c) {
    return static_cast<uint32_t>(std::lround(std::clamp(c / p.a, 0.0, 1.0) * 255));
  };
  const uint32_t a = static_cast<uint32_t>(std::lround(std::clamp(p.a, 0.0, 1.0) * 255));
  return byte(p.r) << 24 | byte(p.g) << 16 | byte(p.b) << 8 | a;
}

}  // namespace

void iconRaster(const IconDrawing& icon, int32_t width, int32_t height,
                std::vector<uint32_t>* pixels) {
  width = std::max(1, width);
  height = std::max(1, height);
  const double sx = width / icon.gridWidth;
  const double sy = height / icon.gridHeight;
  // Distances are taken in grid units and need one scale even when the axes stretch differently;
  // the smaller is used, 2 for a 24 x 24 grid drawn at 48 x 96.
  const double pixelsPerUnit = std::min(sx, sy);
  std::vector<Premultiplied> canvas(static_cast<size_t>(width) * height);
  if (icon.background)
    for (Premultiplied& p : canvas) paintOver(&p, icon.background, 1.0);
  for (const IconShape& shape : icon.shapes) {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const double d = shapeDistance(shape, {(x + 0.5) / sx, (y + 0.5) / sy}) * pixelsPerUnit;
        // A rim through the pixel's centre (d = 0) covers half of it; from d = -0.5 inwards it is
        // full, from 0.5 outwards nothing.
        const double coverage = icon.antialias ? std::clamp(0.5 - d, 0.0, 1.0) : (d <= 0 ? 1 : 0);
        if (coverage > 0) paintOver(&canvas[static_cast<size_t>(y) * width + x], shape.colour, coverage);
      }
    }
  }
  pixels->resize(canvas.size());
  for (size_t i = 0; i < canvas.size(); ++i) (*pixels)[i] = toWord(canvas[i]);
}
