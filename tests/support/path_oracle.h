// The per-field arc-length walk in its plain form: every field's
// distance is looked up by walking the curve from its start at 10000 steps per piece.
// Test and benchmark code only: the oracle that src/splpath's forward walk must match
// bit for bit. It shares with the unit only the curve primitives (curveNeighbours,
// curveSegment, curvePoint), easedLine and pathValidate.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "composition.h"
#include "splpath.h"

namespace oracle {

inline const PathNode* nodeAfter(const PathNode* node) {
  return reinterpret_cast<const PathNode*>(lstNext(&node->link));
}

// The m + 1 curve pieces from `key` through `pathPoints` path points, in frame pixels.
inline std::vector<CurveCubic> curvePieces(const PathNode* key, int32_t pathPoints) {
  std::vector<CurveCubic> pieces;
  const PathNode* a = key;
  for (int32_t i = 0; i <= pathPoints; ++i) {
    const PathNode* b = nodeAfter(a);
    PathPoint p0, p3;
    curveNeighbours(a, &p0, &p3);
    pieces.push_back(curveSegment(p0, {a->x, a->y}, {b->x, b->y}, p3, a->exponent));
    a = b;
  }
  return pieces;
}

inline double distanceBetween(PathPoint a, PathPoint b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Step 2: on the first piece the points for s = 0.001 .. while s < 1 measured from s = 0,
// on each further piece s = 0, 0.001, ...
inline double curveLength(const PathNode* key, int32_t pathPoints) {
  const std::vector<CurveCubic> pieces = curvePieces(key, pathPoints);
  PathPoint previous = curvePoint(pieces[0], 0.0);
  double length = 0.0;
  for (size_t p = 0; p < pieces.size(); ++p) {
    for (int32_t i = p == 0 ? 1 : 0; i < 1000; ++i) {
      const PathPoint point = curvePoint(pieces[p], i / 1000.0);
      length += distanceBetween(previous, point);
      previous = point;
    }
  }
  return length;
}

// pointAtDistance: the same walk at 10000 steps, from the start on every call; the first
// point whose sum reaches or passes d, else the next timed key's position.
inline PathPoint pointAtDistance(const PathNode* key, int32_t pathPoints, double d) {
  const std::vector<CurveCubic> pieces = curvePieces(key, pathPoints);
  PathPoint previous = curvePoint(pieces[0], 0.0);
  double sum = 0.0;
  for (size_t p = 0; p < pieces.size(); ++p) {
    for (int32_t i = p == 0 ? 1 : 0; i < 10000; ++i) {
      const PathPoint point = curvePoint(pieces[p], i / 10000.0);
      sum += distanceBetween(previous, point);
      if (sum >= d) return point;
      previous = point;
    }
  }
  const PathNode* end = key;
  for (int32_t i = 0; i <= pathPoints; ++i) end = nodeAfter(end);
  return {end->x, end->y};
}

inline double acceleration(int32_t ease, double f, double r) {
  if (ease == 2) return (f / 100.0) / r;
  if (ease == 3) return (f / 50.0) / r;
  if (ease == 4) return (f / 25.0) / r;
  return 0.0;
}

// The per-field positions of pathBuildFieldTables, written into xs and ys (2 x frames
// entries, zero where nothing is written). -1 where the unit gives -1 for bad input.
inline int32_t buildFieldTables(const SplinePath* path, int32_t frames, FrameSize frame,
                                std::vector<double>* xs, std::vector<double>* ys) {
  if (frames <= 0 || pathValidate(path, frame) != 0) return -1;
  const int64_t entries = 2 * static_cast<int64_t>(frames);
  xs->assign(entries, 0.0);
  ys->assign(entries, 0.0);
  int64_t w = 0;
  auto put = [&](PathPoint p) {
    if (w < entries) {
      (*xs)[w] = p.x;
      (*ys)[w] = p.y;
    }
    ++w;
  };
  const bool twoNodes = lstCount(&path->nodes) == 2;
  const auto* node = reinterpret_cast<const PathNode*>(lstFirst(&path->nodes));
  while (node) {
    const PathNode* next = nodeAfter(node);
    if (!next) {
      put({node->x, node->y});
      put({node->x, node->y});
      break;
    }
    if (node->framesToNextKey == 0) {
      node = next;
      continue;
    }
    const int32_t n = 2 * node->framesToNextKey;
    if (node->segmentType == 2 || twoNodes) {
      std::vector<double> lx(n), ly(n);
      easedLine(n, node->easeOut, next->easeIn, {node->x, node->y}, {next->x, next->y},
                lx.data(), ly.data());
      for (int32_t i = 0; i < n; ++i) put({lx[i], ly[i]});
      node = next;
      continue;
    }
    const PathNode* key2 = next;
    int32_t m = 0;
    while (key2->kind != kKeyTimed) {
      key2 = nodeAfter(key2);
      ++m;
    }
    const double length = oracle::curveLength(node, m);
    const double f = length / n;
    const double r = n / 500.0;
    const double a = acceleration(node->easeOut, f, r);
    const double g = acceleration(key2->easeIn, f, r);
    const double v = a == 0.0 ? 0.0 : n / 2.0 - std::sqrt(static_cast<double>(n) * n / 4.0 - length / a);
    const double u = g == 0.0 ? 0.0 : n / 2.0 - std::sqrt(static_cast<double>(n) * n / 4.0 - length / g);
    const int32_t vi = static_cast<int32_t>(v);
    const int32_t ui = static_cast<int32_t>(u);
    const int32_t mm = n - ui - vi;
    for (int32_t j = 0; j < vi; ++j)
      put(oracle::pointAtDistance(node, m, static_cast<double>(j) * j * a / 2.0));
    if (mm != 0) {
      const double d0 = vi == 0 ? 0.0 : static_cast<double>(vi) * vi * a / 2.0;
      const double last = ui == 0 ? 0.0 : static_cast<double>(ui - 1) * (ui - 1) * g / 2.0;
      const double step = (length - d0 - last) / mm;
      double d = d0;
      for (int32_t i = 0; i < mm; ++i) {
        put(oracle::pointAtDistance(node, m, d));
        d += step;
      }
    }
    for (int32_t j = ui - 1; j >= 0; --j)
      put(oracle::pointAtDistance(node, m, length - static_cast<double>(j) * j * g / 2.0));
    node = key2;
  }
  return 0;
}

}  // namespace oracle
