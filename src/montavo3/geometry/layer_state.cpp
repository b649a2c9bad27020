/*
 * Works out a layer's look at one moment. For an output field, bracketKeys finds the timed keys
 * around the frame; with no later key the one found is copied whole, otherwise interpolateKeys
 * blends the two and the centre is read from the layer's motion path. For a single keyframe,
 * pathPointPlace finds the timed neighbours, and the same copy and blend helpers fill in all but
 * the centre, which is the key's own. Both entry points reset the caller's state first, so after a
 * -1 it may be only partly filled.
 */
#include "geometry/layer_state.h"

#include "operator_log.h"
#include "splpath.h"

namespace {

// Holds only while link sits at the very start of Keyframe. A null node stays null, which
// bracketKeys relies on for an empty list.
const Keyframe* asKey(const ListNode* node) { return reinterpret_cast<const Keyframe*>(node); }

// Part d / dt of the way from one key to the next; two keys on one frame give the first.
double stepOf(double change, int32_t dt, int32_t d) { return dt == 0 ? 0.0 : change / dt * d; }

// p + (q - p) / dt * d in doubles, truncated toward zero: the value at d frames of dt.
int32_t interpolate(int32_t p, int32_t q, int32_t dt, int32_t d) {
  // The change is truncated, not the sum, so the result leans towards p both ways: 10 to 20 at 3
  // of 4 frames gives 10 + 7 = 17, and 20 to 10 gives 20 - 7 = 13.
  return p + static_cast<int32_t>(stepOf(q - p, dt, d));
}
int16_t interpolate16(int16_t p, int16_t q, int32_t dt, int32_t d) {
  return static_cast<int16_t>(interpolate(p, q, dt, d));
}

struct CropRect {
  int16_t left, top, right, bottom;
};

// A key's crop, or the whole source when it has none.
CropRect cropOrWhole(const Keyframe* key, int32_t sourceWidth, int32_t sourceHeight) {
  // cropLeft alone marks a missing crop. The edges are inclusive, so a source 720 wide ends at
  // 719.
  if (key->cropLeft == -1)
    return {0, 0, static_cast<int16_t>(sourceWidth - 1), static_cast<int16_t>(sourceHeight - 1)};
  return {key->cropLeft, key->cropTop, key->cropRight, key->cropBottom};
}

// Leaves the centre and isStatic to the caller.
void copyKey(const Keyframe* key, LayerState* s) {
  s->width = key->width;
  s->height = key->height;
  s->cropLeft = key->cropLeft;
  s->cropTop = key->cropTop;
  s->cropRight = key->cropRight;
  s->cropBottom = key->cropBottom;
  s->opacity = key->opacity;
  s->angle = key->angle;
}

void interpolateKeys(const KeyBracket& keys, int32_t t, int32_t sourceWidth, int32_t sourceHeight,
                     LayerState* s) {
  const Keyframe* p = keys.prev;
  const Keyframe* q = keys.next;
  const int32_t dt = q->frame - p->frame;
  const int32_t d = t - p->frame;
  s->width = interpolate16(p->width, q->width, dt, d);
  s->height = interpolate16(p->height, q->height, dt, d);
  s->opacity = interpolate(p->opacity, q->opacity, dt, d);
  // With no crop on either key the marker -1 has to survive, as blended numbers would turn it into
  // a real rectangle. If only one key has a crop, the other stands in as the full source: from 720
  // wide to a right edge of 359, halfway gives 719 - 180 = 539.
  if (p->cropLeft == -1 && q->cropLeft == -1) {
    s->cropLeft = s->cropTop = s->cropRight = s->cropBottom = -1;
  } else {
    const CropRect a = cropOrWhole(p, sourceWidth, sourceHeight);
    const CropRect b = cropOrWhole(q, sourceWidth, sourceHeight);
    s->cropLeft = interpolate16(a.left, b.left, dt, d);
    s->cropTop = interpolate16(a.top, b.top, dt, d);
    s->cropRight = interpolate16(a.right, b.right, dt, d);
    s->cropBottom = interpolate16(a.bottom, b.bottom, dt, d);
  }
  s->angle = angleBetween(keys, t);
}

}  // namespace

KeyBracket bracketKeys(const Layer* layer, int32_t t) {
  KeyBracket keys{asKey(lstFirst(&layer->keyframes)), nullptr};
  if (!keys.prev) return keys;
  for (const ListNode* node = lstNext(&keys.prev->link); node; node = lstNext(node)) {
    const Keyframe* key = asKey(node);
    if (key->kind != kKeyTimed) continue;
    // A key exactly at t becomes next, not prev, so the layer still counts as moving there and
    // takes its centre from the path.
    if (key->frame >= t) {
      keys.next = key;
      break;
    }
    keys.prev = key;
  }
  return keys;
}

double angleBetween(const KeyBracket& keys, int32_t t) {
  const double p = keys.prev->angle;
  const double q = keys.next->angle;
  const double turns = 360.0 * keys.prev->extraTurns;
  double delta;
  // Direction 1 goes up through 360 and the other way goes down: 350 to 10 is +20 upwards, 10 to
  // 350 is -20 downwards. One extra turn makes the first +380. Equal angles give just the extra
  // turns.
  if (keys.prev->turnDirection == 1) delta = (q >= p ? q - p : (360 - p) + q) + turns;
  else delta = (q <= p ? q - p : -((360 - q) + p)) - turns;
  // Extra turns can carry the sum past 360 more than once, hence a loop: 350 + 380 / 2 = 540 folds
  // to 180.
  double angle = p + stepOf(delta, keys.next->frame - keys.prev->frame, t - keys.prev->frame);
  while (angle >= 360) angle -= 360;
  return angle;
}

int32_t sampleLayerState(const Layer* layer, uint32_t field, int32_t sourceWidth,
                         int32_t sourceHeight, LayerState* state) {
  // Two fields share a frame: 10 and 11 both sample size, crop, opacity and angle at frame 5,
  // while the path below is read per field.
  const auto t = static_cast<int32_t>(field / 2);
  const KeyBracket keys = bracketKeys(layer, t);
  if (!keys.prev) {
    MO3_ERROR("layer %u has no keys", layer->layerId);
    return -1;
  }
  *state = LayerState{};
  // No next key means either a single timed key or a frame beyond the last one; both hold that
  // key's values.
  state->isStatic = keys.next ? 0 : 1;
  if (!keys.next) {
    copyKey(keys.prev, state);
    state->centreX = keys.prev->x;
    state->centreY = keys.prev->y;
    return 0;
  }
  interpolateKeys(keys, t, sourceWidth, sourceHeight, state);
  // A failed path build was logged where it failed; the layer is then left out.
  const SplinePath* path = layer->path;
  if (!path) return -1;
  // The path begins at the layer's start frame with two entries per frame: field 25 with start
  // frame 10 is entry 5. The 64-bit signed form lets an earlier field come out negative instead of
  // wrapping, so the check below catches it.
  const int64_t index = static_cast<int64_t>(field) - 2 * static_cast<int64_t>(layer->startFrame);
  if (index < 0 || index >= path->fieldsWritten) {
    MO3_ERROR("layer %u has no path position at field %u", layer->layerId, field);
    return -1;
  }
  state->centreX = path->fieldX[index];
  state->centreY = path->fieldY[index];
  return 0;
}

PathPointPlace pathPointPlace(const Keyframe* key) {
  PathPointPlace place{nullptr, nullptr, 0, 0};
  if (key->kind == kKeyTimed) return place;
  place.k = 1;
  for (const ListNode* node = lstPrev(&key->link); node && !place.prev; node = lstPrev(node)) {
    if (asKey(node)->kind == kKeyTimed) place.prev = asKey(node);
    else ++place.k;
  }
  // n carries on from k, so it counts the points before, the key itself and those after. The
  // second of three points between two timed keys gets k = 2, n = 3.
  place.n = place.k;
  for (const ListNode* node = lstNext(&key->link); node && !place.next; node = lstNext(node)) {
    if (asKey(node)->kind == kKeyTimed) place.next = asKey(node);
    else ++place.n;
  }
  return place;
}

int32_t keyframeLayerState(const Layer* layer, const Keyframe* key, int32_t sourceWidth,
                           int32_t sourceHeight, LayerState* state) {
  *state = LayerState{};
  state->centreX = key->x;
  state->centreY = key->y;
  const PathPointPlace place = pathPointPlace(key);
  // A path point after the last timed key has nothing to blend towards, so it keeps that key's
  // values at its own position. A timed key has a null place.prev, so its kind must be tested
  // first.
  if (key->kind == kKeyTimed || (place.prev && !place.next)) {
    copyKey(key->kind == kKeyTimed ? key : place.prev, state);
    state->isStatic = 1;
    return 0;
  }
  if (!place.prev) {
    MO3_ERROR("a path point of layer %u has no timed key before it", layer->layerId);
    return -1;
  }
  interpolateKeys({place.prev, place.next}, pathPointFrame(layer, key), sourceWidth, sourceHeight,
                  state);
  return 0;
}
