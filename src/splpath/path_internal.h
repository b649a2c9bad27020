// Helpers shared by the files of the splpath unit; not part of its interface.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "operator_log.h"
#include "splpath.h"

#define SPLPATH_ERROR(...) MO3_LOG(kLogError, "splpath", __VA_ARGS__)

inline const PathNode* nextNode(const PathNode* node) {
  return reinterpret_cast<const PathNode*>(lstNext(&node->link));
}
inline const PathNode* prevNode(const PathNode* node) {
  return reinterpret_cast<const PathNode*>(lstPrev(&node->link));
}
inline const PathNode* firstNode(const SplinePath* path) {
  return reinterpret_cast<const PathNode*>(lstFirst(&path->nodes));
}

// Truncation toward zero. The text's values always fit; a NaN gives 0 and values beyond
// the 32-bit range are clamped, so that no conversion is undefined.
inline int32_t truncToInt(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

inline double pointDistance(PathPoint a, PathPoint b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Frame pixels to the pixels a curve is built in: px = x / xScale + xInset. The identity
// map returns the node's own coordinates.
struct NodeMap {
  bool identity;
  double xInset, xScale, yInset, yScale;
};
constexpr NodeMap kFramePixels{true, 0.0, 1.0, 0.0, 1.0};

inline PathPoint mapNode(const PathNode* node, const NodeMap& map) {
  if (map.identity) return {node->x, node->y};
  return {node->x / map.xScale + map.xInset, node->y / map.yScale + map.yInset};
}

// P0, P1, P2, P3 of the curve from node to its successor in the map's pixels; -1 when
// node is null or has no successor.
int32_t curveControlPoints(const PathNode* node, const NodeMap& map, PathPoint out[4]);

// The validation rules of pathValidate without logging: null when the path is usable,
// else the reason.
const char* pathProblem(const SplinePath* path, FrameSize frame);

// Ease accelerations (easedLine, step 4): (f / 100) / r for ease 2,
// (f / 50) / r for 3, (f / 25) / r for 4, else 0.
inline double easeAcceleration(int32_t ease, double f, double r) {
  switch (ease) {
    case 2: return (f / 100.0) / r;
    case 3: return (f / 50.0) / r;
    case 4: return (f / 25.0) / r;
    default: return 0.0;
  }
}

// Length of a phase: n / 2 - sqrt(n^2 / 4 - length / a), 0 when a is 0.
inline double easePhase(double n, double length, double a) {
  if (a == 0.0) return 0.0;
  return n / 2.0 - std::sqrt(n * n / 4.0 - length / a);
}

// easedLine with 64-bit counts that stores only the entries below `limit`.
void easedLineLimited(int64_t count, int32_t easeOut, int32_t easeIn, PathPoint start,
                      PathPoint end, double* xs, double* ys, int64_t limit);

// ---------------------------------------------------------------------------
// Walking the polyline of a curve from a timed key through its path points.
//
// The first piece starts at its point for s = 0 and then takes s = 1/steps, 2/steps, ...
// while s < 1; every further piece takes s = 0, 1/steps, ... while s < 1. s is computed
// as index / steps. `sum` adds the distances between consecutive points in walk order.

struct CurveWalk {
  const PathNode* key;   // first node of the curve
  int32_t pieces;        // path points + 1
  int32_t steps;         // points per piece: 1000 (length) or 10000 (lookup)
  const PathNode* node;  // start node of the current piece
  int32_t piece;         // 0-based index of the current piece
  int32_t index;         // index of the current point within its piece
  CurveCubic cubic;      // the current piece
  PathPoint point;       // the current point
  double sum;            // arc length from the start to `point`
  bool onCandidate;      // `point` is a taken point (not the start point)
  bool ended;            // no point follows
};

// Puts the walk on the start point of the curve from `key`.
void walkStart(CurveWalk* walk, const PathNode* key, int32_t pathPoints, int32_t steps);
// Moves to the next point and adds its distance; false (and no move) at the end.
bool walkStep(CurveWalk* walk);
// Moves forward to the first taken point whose sum reaches or passes `distance`, staying
// when the current point already does; false when the walk ends first. Because the sums
// only grow, one walk serves any non-decreasing sequence of distances with the same
// answers as a walk from the start for each.
bool walkToDistance(CurveWalk* walk, double distance);

// Arc length of the curve on the 1000-step polyline (the length walk).
double curveLength(const PathNode* key, int32_t pathPoints);

constexpr int32_t kLengthSteps = 1000;
constexpr int32_t kLookupSteps = 10000;
