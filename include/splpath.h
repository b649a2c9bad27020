// A layer's motion path: control nodes, the display polyline in
// preview pixels and the per-field positions in frame pixels; the preview geometry
// that maps frame pixels to the editor's preview picture.
//
// The library works only on what it is given: keys, frame counts, the frame size and a
// preview geometry. It keeps no state of its own and leaves the host's pointer shape
// to its caller. All path arithmetic is in 64-bit floating point; double-to-integer
// conversions truncate toward zero. Failures are logged with the source name "splpath".
#pragma once

#include <cstdint>

#include "host/lst.h"

struct Keyframe;
struct Layer;

struct PathNode {
  ListNode link;
  int32_t kind;         // 1 timed key, 2 path point
  double x, y;          // frame pixels
  int32_t segmentType;  // 1 curve, 2 straight line, toward the next node
  int32_t framesToNextKey;  // timed key: frames to the next timed key (0: none); path point: 0
  int32_t easeOut, easeIn;
  double exponent;      // knot spacing exponent, always 0
};

struct PathSegment {
  ListNode link;
  double* xs;
  double* ys;
  int32_t pointCount;
  double minX, minY, maxX, maxY;  // +/- the largest finite double while there are no points
};

struct SplinePath {
  ListHeader nodes;     // PathNode, one per keyframe
  ListHeader segments;  // PathSegment, one per pair of neighbouring nodes
  double* fieldX;       // one position per field of the layer's time range; null until built
  double* fieldY;
  int32_t fieldCount;   // entries allocated in fieldX and fieldY (2 x frames)
  int32_t fieldsWritten;  // entries 0 .. fieldsWritten - 1 hold positions; later ones are undefined
};

// A point or a vector, x and y in the same pixels.
struct PathPoint {
  double x, y;
};

// One curve piece from P1 to P2 in Hermite form: P(s) = p1 + m1 s + c2 s^2 + c3 s^3.
struct CurveCubic {
  PathPoint p1, m1, c2, c3;
};

// Mapping between frame pixels and the editor's preview picture.
struct PreviewGeometry {
  int16_t previewWidth, previewHeight;  // preview picture, screen pixels
  double scaleX, scaleY;                // frame pixels per preview pixel (times 3 zoomed out)
  int16_t zoomDivisor;                  // 1, or 3 when zoomed out
  int16_t insetX, insetY;               // top-left corner of the frame area in the preview
};

// The frame a path lives in: nodes may lie up to one frame beyond each edge.
struct FrameSize {
  int32_t width, height;
};

// The single-precision 0.0001 that guards the knot spacings.
constexpr double kSpacingGuard = 9.999999747378752e-05;

// ---------------------------------------------------------------------------
// The path object, validation, the curve and the display polyline

// An empty path; null (logged) when memory runs out.
SplinePath* pathNew();
// Frees nodes, segments, field tables and the path; a null path logs and gives -1.
int32_t pathFree(SplinePath* path);
// Frees every segment with its point arrays.
void pathClearSegments(SplinePath* path);
// 0 when the node list is usable, -1 (logged) when the path is null or empty, its first
// or last node is not a timed key, a node lies outside x -frame.width .. 2 frame.width - 1
// or y -frame.height .. 2 frame.height - 1, or a straight line runs into a path point.
int32_t pathValidate(const SplinePath* path, FrameSize frame);
// Rebuilds the display polyline in preview pixels (px = x / scaleX + insetX); 0, or -1
// when validation or memory fails, the old polyline then left as it was.
int32_t pathBuildSegments(SplinePath* path, FrameSize frame, const PreviewGeometry& geometry);
// The cubic from P1 to P2 with knot spacings |chord|^(2 exponent), guarded by kSpacingGuard.
CurveCubic curveSegment(PathPoint p0, PathPoint p1, PathPoint p2, PathPoint p3, double exponent);
// The point at s in [0, 1]: ((p1 + m1 s) + c2 (s s)) + c3 (s s s).
PathPoint curvePoint(const CurveCubic& cubic, double s);
// P0 and P3 (frame pixels) for the curve from node to its successor, with straight lines
// handing their direction on; -1 when node is null or has no successor.
int32_t curveNeighbours(const PathNode* node, PathPoint* p0, PathPoint* p3);

// ---------------------------------------------------------------------------
// Timing and evaluation

// Frees layer->path and makes a new one whose nodes come from the keys. The old path's
// display polyline and per-field tables move into the new path, so that a failing
// pathBuildSegments or pathBuildFieldTables afterwards leaves them as they were. 0, or
// -1 (logged) when memory runs out; the layer is then left without a path.
int32_t buildPathNodes(Layer* layer);
// Fills fieldX, fieldY (2 x frames entries) from the nodes; 0, or -1 when frames is not
// above 0, validation fails or memory runs out (the old tables then stay).
int32_t pathBuildFieldTables(SplinePath* path, int32_t frames, FrameSize frame);
// Writes count positions along the straight line from start to end, with easing
// 1 none, 2 soft, 3 medium, 4 strong out of start and into end.
void easedLine(int32_t count, int32_t easeOut, int32_t easeIn, PathPoint start, PathPoint end,
               double* xs, double* ys);
// The position at arc length `distance` along the curve that starts at the timed key and
// runs through `pathPoints` path points to the next timed key, on the polyline of 10000
// steps per piece; the next timed key's position when the polyline is shorter.
PathPoint pointAtDistance(const PathNode* key, int32_t pathPoints, double distance);
// The absolute frame at which the path point `key` of `layer` lies: the field position
// nearest to it between its neighbouring timed keys. A timed key gives its own frame.
int32_t pathPointFrame(const Layer* layer, const Keyframe* key);
