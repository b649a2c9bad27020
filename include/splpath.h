// A layer's motion path: control nodes, the display polyline in preview pixels and
// the per-field positions in frame pixels.
#pragma once

#include <cstdint>

#include "host/lst.h"

struct PathNode {
  ListNode link;
  int32_t kind;         // 1 timed key, 2 path point
  double x, y;          // frame pixels
  int32_t segmentType;  // 1 curve, 2 straight line, toward the next node
  int32_t framesToNextKey;
  int32_t easeOut, easeIn;
  double exponent;      // knot spacing exponent, always 0
};

struct PathSegment {
  ListNode link;
  double* xs;
  double* ys;
  int32_t pointCount;
  double minX, minY, maxX, maxY;
};

struct SplinePath {
  ListHeader nodes;     // PathNode, one per keyframe
  ListHeader segments;  // PathSegment, one per pair of neighbouring nodes
  double* fieldX;       // one position per field of the layer's time range
  double* fieldY;
};

// An empty path; null (logged) when memory runs out.
SplinePath* pathNew();
// Frees nodes, segments, field tables and the path; a null path logs and gives -1.
int32_t pathFree(SplinePath* path);
// Frees every segment with its point arrays.
void pathClearSegments(SplinePath* path);
