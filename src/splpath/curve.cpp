// The Catmull-Rom curve in Hermite form and the neighbours of a curve piece.
#include <cmath>

#include "composition.h"
#include "splpath/path_internal.h"

CurveCubic curveSegment(PathPoint p0, PathPoint p1, PathPoint p2, PathPoint p3, double exponent) {
  // 1. Squared chord lengths; 2. spacings; 3. guards, in this order.
  const double d01 = (p1.x - p0.x) * (p1.x - p0.x) + (p1.y - p0.y) * (p1.y - p0.y);
  const double d12 = (p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y);
  const double d23 = (p3.x - p2.x) * (p3.x - p2.x) + (p3.y - p2.y) * (p3.y - p2.y);
  double t01 = std::pow(d01, exponent);
  double t12 = std::pow(d12, exponent);
  double t23 = std::pow(d23, exponent);
  if (t12 < kSpacingGuard) t12 = 1.0;
  if (t01 < kSpacingGuard) t01 = t12;
  if (t23 < kSpacingGuard) t23 = t12;

  // 4. Tangents, 5. coefficients; x and y separately.
  auto tangent1 = [&](double a0, double a1, double a2) {
    return ((a1 - a0) / t01 - (a2 - a0) / (t01 + t12) + (a2 - a1) / t12) * t12;
  };
  auto tangent2 = [&](double a1, double a2, double a3) {
    return ((a2 - a1) / t12 - (a3 - a1) / (t12 + t23) + (a3 - a2) / t23) * t12;
  };
  CurveCubic c;
  c.p1 = p1;
  c.m1 = {tangent1(p0.x, p1.x, p2.x), tangent1(p0.y, p1.y, p2.y)};
  const PathPoint m2{tangent2(p1.x, p2.x, p3.x), tangent2(p1.y, p2.y, p3.y)};
  c.c2 = {3.0 * p2.x - 3.0 * p1.x - 2.0 * c.m1.x - m2.x, 3.0 * p2.y - 3.0 * p1.y - 2.0 * c.m1.y - m2.y};
  c.c3 = {2.0 * p1.x - 2.0 * p2.x + c.m1.x + m2.x, 2.0 * p1.y - 2.0 * p2.y + c.m1.y + m2.y};
  return c;
}

PathPoint curvePoint(const CurveCubic& c, double s) {
  // 6. P1 + m1 s + c2 s^2 + c3 s^3, summed left to right.
  const double s2 = s * s;
  const double s3 = s2 * s;
  return {c.p1.x + c.m1.x * s + c.c2.x * s2 + c.c3.x * s3,
          c.p1.y + c.m1.y * s + c.c2.y * s2 + c.c3.y * s3};
}

int32_t curveControlPoints(const PathNode* a, const NodeMap& map, PathPoint out[4]) {
  if (!a) return -1;
  const PathNode* b = nextNode(a);
  if (!b) return -1;
  const PathPoint p1 = mapNode(a, map);
  const PathPoint p2 = mapNode(b, map);
  const PathPoint chord{p2.x - p1.x, p2.y - p1.y};

  // P0: the predecessor, shifted along the chord when a straight line arrives at A.
  PathPoint p0 = p1;
  if (const PathNode* q = prevNode(a)) {
    const PathPoint pq = mapNode(q, map);
    if (q->kind == kKeyTimed && q->segmentType == 2)
      p0 = {pq.x + chord.x, pq.y + chord.y};
    else
      p0 = pq;
  }

  // P3: the successor of B, mirrored along the chord when a straight line leaves B.
  PathPoint p3 = p2;
  if (const PathNode* c = nextNode(b)) {
    const PathPoint pc = mapNode(c, map);
    if (b->kind == kKeyTimed && b->segmentType == 2)
      p3 = {pc.x - chord.x, pc.y - chord.y};
    else
      p3 = pc;
  }
  out[0] = p0;
  out[1] = p1;
  out[2] = p2;
  out[3] = p3;
  return 0;
}

int32_t curveNeighbours(const PathNode* node, PathPoint* p0, PathPoint* p3) {
  PathPoint points[4];
  if (curveControlPoints(node, kFramePixels, points) != 0) return -1;
  if (p0) *p0 = points[0];
  if (p3) *p3 = points[3];
  return 0;
}
