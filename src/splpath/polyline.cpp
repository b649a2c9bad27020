// The display polyline in preview pixels (pathBuildSegments).
#include <cfloat>
#include <cstdlib>

#include "composition.h"
#include "splpath/path_internal.h"

namespace {

// A segment with room for `count` points and an empty bounding box; null (logged).
PathSegment* newSegment(int32_t count) {
  auto* segment = static_cast<PathSegment*>(std::calloc(1, sizeof(PathSegment)));
  if (segment) {
    segment->xs = static_cast<double*>(std::calloc(static_cast<size_t>(count), sizeof(double)));
    segment->ys = static_cast<double*>(std::calloc(static_cast<size_t>(count), sizeof(double)));
  }
  if (!segment || !segment->xs || !segment->ys) {
    if (segment) {
      std::free(segment->xs);
      std::free(segment->ys);
      std::free(segment);
    }
    SPLPATH_ERROR("out of memory for a path segment of %d points", count);
    return nullptr;
  }
  segment->pointCount = count;
  segment->minX = segment->minY = DBL_MAX;
  segment->maxX = segment->maxY = -DBL_MAX;
  return segment;
}

void freeSegments(ListHeader* segments) {
  while (ListNode* node = lstFirst(segments)) {
    lstRemove(segments, node);
    auto* segment = reinterpret_cast<PathSegment*>(node);
    std::free(segment->xs);
    std::free(segment->ys);
    std::free(segment);
  }
}

void computeBounds(PathSegment* segment) {
  for (int32_t i = 0; i < segment->pointCount; ++i) {
    const double x = segment->xs[i];
    const double y = segment->ys[i];
    if (x < segment->minX) segment->minX = x;
    if (x > segment->maxX) segment->maxX = x;
    if (y < segment->minY) segment->minY = y;
    if (y > segment->maxY) segment->maxY = y;
  }
}

// Points per chord: (chord length truncated) / 5, integer division.
int32_t intervalsFor(PathPoint a, PathPoint b) { return truncToInt(pointDistance(a, b)) / 5; }

PathSegment* singlePoint(PathPoint p) {
  PathSegment* segment = newSegment(1);
  if (segment) {
    segment->xs[0] = p.x;
    segment->ys[0] = p.y;
  }
  return segment;
}

// n + 1 points from S to E, point i = S + i (E - S) / n; with n = 0 the single point E.
PathSegment* straightSegment(PathPoint s, PathPoint e) {
  const int32_t n = intervalsFor(s, e);
  if (n == 0) return singlePoint(e);
  PathSegment* segment = newSegment(n + 1);
  if (!segment) return nullptr;
  segment->xs[0] = s.x;
  segment->ys[0] = s.y;
  for (int32_t i = 1; i < n; ++i) {
    segment->xs[i] = s.x + i * (e.x - s.x) / n;
    segment->ys[i] = s.y + i * (e.y - s.y) / n;
  }
  segment->xs[n] = e.x;
  segment->ys[n] = e.y;
  return segment;
}

// n + 1 points of the curve at s = i / n; with n = 0 the single point P1.
PathSegment* curvePiece(const PathPoint points[4]) {
  const int32_t n = intervalsFor(points[1], points[2]);
  if (n == 0) return singlePoint(points[1]);
  PathSegment* segment = newSegment(n + 1);
  if (!segment) return nullptr;
  const CurveCubic cubic = curveSegment(points[0], points[1], points[2], points[3], 0.0);
  for (int32_t i = 0; i <= n; ++i) {
    const PathPoint p = curvePoint(cubic, static_cast<double>(i) / n);
    segment->xs[i] = p.x;
    segment->ys[i] = p.y;
  }
  return segment;
}

}  // namespace

int32_t pathBuildSegments(SplinePath* path, FrameSize frame, const PreviewGeometry& geometry) {
  if (pathValidate(path, frame) != 0) return -1;
  const NodeMap map{false, static_cast<double>(geometry.insetX), geometry.scaleX,
                    static_cast<double>(geometry.insetY), geometry.scaleY};

  // Built aside and swapped in whole, so that running out of memory keeps the old one.
  ListHeader built;
  lstInit(&built);
  const PathNode* first = firstNode(path);
  const int32_t count = lstCount(&path->nodes);
  bool ok = true;
  auto add = [&](PathSegment* segment) {
    if (!segment) {
      ok = false;
      return;
    }
    computeBounds(segment);
    lstAddTail(&built, &segment->link);
  };

  if (count == 1) {
    add(singlePoint(mapNode(first, map)));
  } else if (count == 2) {
    add(straightSegment(mapNode(first, map), mapNode(nextNode(first), map)));
  } else {
    for (const PathNode* a = first; ok && nextNode(a); a = nextNode(a)) {
      if (a->kind == kKeyTimed && a->segmentType == 2) {
        add(straightSegment(mapNode(a, map), mapNode(nextNode(a), map)));
      } else {
        PathPoint points[4];
        curveControlPoints(a, map, points);
        add(curvePiece(points));
      }
    }
  }
  if (!ok) {
    freeSegments(&built);
    return -1;
  }
  pathClearSegments(path);
  path->segments = built;
  return 0;
}
