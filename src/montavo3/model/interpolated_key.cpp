#include <cmath>
#include <cstdlib>

#include "key_nodes.h"
#include "model/key_ops.h"
#include "model/source_fit.h"
#include "operator_log.h"
#include "splpath.h"

namespace {

// from + (to - from) / span x diff in 64-bit floating point, truncated toward zero.
int32_t between(int32_t from, int32_t to, double span, double diff) {
  return static_cast<int32_t>(from + (to - from) / span * diff);
}

struct Crop {
  int32_t left, top, right, bottom;
};

// A key without a crop shows the whole source.
Crop cropOf(const Keyframe* key, const SourceSize& source) {
  if (key->cropLeft == -1) return {0, 0, source.width - 1, source.height - 1};
  return {key->cropLeft, key->cropTop, key->cropRight, key->cropBottom};
}

// An angle brought into [0, 360).
double normalised(double angle) {
  angle = std::fmod(angle, 360.0);
  return angle < 0 ? angle + 360.0 : angle;
}

// Whole turns in a sweep of `sweep` degrees from `from` to `to` turning up
// (increasing) or down: what is left once the plain way between the two is taken.
uint32_t wholeTurns(double sweep, double from, double to, bool increasing) {
  const double plainWay = normalised(increasing ? to - from : from - to);
  const long turns = std::lround((sweep - plainWay) / 360.0);
  return turns > 0 ? static_cast<uint32_t>(turns) : 0u;
}

// The turn from a to b in a's direction with a's whole extra turns; the new key sits
// part of the way along it. The whole turns are split so that a to the new key and
// the new key to b together sweep exactly what a to b did.
void splitTurn(Keyframe* a, const Keyframe* b, double span, double diff, Keyframe* key) {
  const double from = a->angle;
  const double to = b->angle;
  const bool increasing = a->turnDirection == 1;
  const double plainWay = increasing ? (to >= from ? to - from : 360.0 - from + to)
                                     : (to <= from ? from - to : 360.0 - to + from);
  const double sweep = plainWay + 360.0 * a->extraTurns;
  const double sweepToKey = sweep / span * diff;
  key->angle = normalised(increasing ? from + sweepToKey : from - sweepToKey);
  a->extraTurns = wholeTurns(sweepToKey, from, key->angle, increasing);
  key->extraTurns = wholeTurns(sweep - sweepToKey, key->angle, to, increasing);
}

}  // namespace

Keyframe* insertInterpolatedKey(OperatorState* state, Layer* layer, Keyframe* a, Keyframe* b,
                                int32_t t) {
  const double diff = t - a->frame;
  const double span = b->frame - a->frame;
  if (span <= 0) {
    MO3_ERROR("keys at frames %d and %d leave no time between them", a->frame, b->frame);
    return nullptr;
  }
  const SplinePath* path = layer->path;
  const int32_t field = 2 * (t - layer->startFrame);
  if (!path || !path->fieldX || field < 0 || field >= path->fieldsWritten) {
    MO3_ERROR("the layer's path has no position at frame %d", t);
    return nullptr;
  }
  SourceSize source{};
  const bool cropped = a->cropLeft != -1 || b->cropLeft != -1;
  if (cropped && sourceSize(state, layer, &source) != 0) {
    MO3_ERROR("no source size to interpolate a crop");
    return nullptr;
  }
  auto* key = static_cast<Keyframe*>(std::calloc(1, sizeof(Keyframe)));
  if (!key) {
    MO3_ERROR("no memory for an interpolated key");
    return nullptr;
  }

  key->kind = kKeyTimed;
  key->frame = t;
  key->x = static_cast<int16_t>(static_cast<int32_t>(path->fieldX[field]));
  key->y = static_cast<int16_t>(static_cast<int32_t>(path->fieldY[field]));
  key->segmentType = 1;
  key->easeOut = 1;
  key->easeIn = 1;
  key->width = static_cast<int16_t>(between(a->width, b->width, span, diff));
  key->height = static_cast<int16_t>(between(a->height, b->height, span, diff));
  key->opacity = between(a->opacity, b->opacity, span, diff);
  key->keepAspect = a->keepAspect;
  key->turnDirection = a->turnDirection;
  key->cropLeft = key->cropTop = key->cropRight = key->cropBottom = -1;
  if (cropped) {
    const Crop from = cropOf(a, source);
    const Crop to = cropOf(b, source);
    key->cropLeft = static_cast<int16_t>(between(from.left, to.left, span, diff));
    key->cropTop = static_cast<int16_t>(between(from.top, to.top, span, diff));
    key->cropRight = static_cast<int16_t>(between(from.right, to.right, span, diff));
    key->cropBottom = static_cast<int16_t>(between(from.bottom, to.bottom, span, diff));
  }
  splitTurn(a, b, span, diff, key);

  ListNode* after = &a->link;
  for (ListNode* n = lstNext(&a->link); n && n != &b->link; n = lstNext(n))
    if (!isTimedKey(asKey(n)) && pathPointFrame(layer, asKey(n)) <= t) after = n;
  lstInsert(&layer->keyframes, after, &key->link);
  return key;
}
