// Walking a curve's polyline by arc length (the length walk and
// pointAtDistance).
//
// The text looks each field's distance up by walking the polyline from the curve's start.
// The polyline and its running sum are the same for every lookup, and the first point
// whose sum reaches a distance moves only forward as the distance grows; so a walk that
// stays where the previous lookup stopped gives the same point, bit for bit, as a walk
// from the start, and one pass serves all the fields of a key pair.
#include "splpath/path_internal.h"

namespace {

void enterPiece(CurveWalk* walk, const PathNode* node) {
  PathPoint points[4];
  curveControlPoints(node, kFramePixels, points);
  walk->node = node;
  walk->cubic = curveSegment(points[0], points[1], points[2], points[3], node->exponent);
  walk->index = 0;
}

}  // namespace

void walkStart(CurveWalk* walk, const PathNode* key, int32_t pathPoints, int32_t steps) {
  walk->key = key;
  walk->pieces = pathPoints + 1;
  walk->steps = steps;
  walk->piece = 0;
  walk->sum = 0.0;
  walk->onCandidate = false;
  walk->ended = !key || !nextNode(key) || pathPoints < 0 || steps <= 0;
  if (walk->ended) {
    walk->node = key;
    walk->point = key ? PathPoint{key->x, key->y} : PathPoint{0.0, 0.0};
    return;
  }
  enterPiece(walk, key);
  walk->point = curvePoint(walk->cubic, 0.0);
}

bool walkStep(CurveWalk* walk) {
  if (walk->ended) return false;
  if (walk->index + 1 == walk->steps) {
    // s would reach 1: the next point is s = 0 of the next piece.
    const PathNode* next = nextNode(walk->node);
    if (walk->piece + 1 == walk->pieces || !next || !nextNode(next)) {
      walk->ended = true;
      return false;
    }
    ++walk->piece;
    enterPiece(walk, next);
  } else {
    ++walk->index;
  }
  const double s = static_cast<double>(walk->index) / static_cast<double>(walk->steps);
  const PathPoint point = curvePoint(walk->cubic, s);
  walk->sum += pointDistance(walk->point, point);
  walk->point = point;
  walk->onCandidate = true;
  return true;
}

bool walkToDistance(CurveWalk* walk, double distance) {
  while (!(walk->onCandidate && walk->sum >= distance)) {
    if (!walkStep(walk)) return false;
  }
  return true;
}

double curveLength(const PathNode* key, int32_t pathPoints) {
  CurveWalk walk;
  walkStart(&walk, key, pathPoints, kLengthSteps);
  while (walkStep(&walk)) {
  }
  return walk.sum;
}

PathPoint pointAtDistance(const PathNode* key, int32_t pathPoints, double distance) {
  CurveWalk walk;
  walkStart(&walk, key, pathPoints, kLookupSteps);
  if (walkToDistance(&walk, distance)) return walk.point;
  // Never reached: the position of the timed key that ends the curve, the node
  // pathPoints + 1 after `key`.
  const PathNode* end = key;
  for (int32_t i = 0; end && i <= pathPoints && nextNode(end); ++i) end = nextNode(end);
  return end ? PathPoint{end->x, end->y} : PathPoint{0.0, 0.0};
}
