/*
 * Replaces a layer's keys by copies of another layer's, refitted to the target's own source.
 * applyMotion builds the copies in a separate list, and only when that is complete does it delete
 * the old keys and move the new ones over. copyTimedFields fills what only timed keys carry; other
 * nodes keep the zeros from calloc.
 */
#include "archives/motion_copy.h"

#include <cstdlib>

#include "key_nodes.h"
#include "model/key_ops.h"
#include "model/source_fit.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

void copyTimedFields(OperatorState* state, const Layer* target, const Keyframe* from,
                     Keyframe* to, MotionCrop crop) {
  to->frame = from->frame;
  to->segmentType = from->segmentType;
  to->easeOut = from->easeOut;
  to->easeIn = from->easeIn;
  clearCrop(to);
  if (crop == kMotionKeepsCrop) {
    to->cropLeft = from->cropLeft;
    to->cropTop = from->cropTop;
    to->cropRight = from->cropRight;
    to->cropBottom = from->cropBottom;
    // A cropLeft of -1 marks a key without a crop, which has nothing to fit.
    if (to->cropLeft != -1) fitCropToSource(state, target, to);
  }
  to->width = from->width;
  to->height = from->height;
  to->keepAspect = target->sourceType == kSourceColour ? 0 : from->keepAspect;
  // Needs width, height and keepAspect in place, since it refits the size just copied.
  if (isSet(to->keepAspect)) fitSizeToSource(state, target, to);
  to->opacity = from->opacity;
  to->angle = from->angle;
  to->turnDirection = from->turnDirection;
  to->extraTurns = from->extraTurns;
}

}  // namespace

int32_t applyMotion(OperatorState* state, Layer* target, const Layer* motion, MotionCrop crop) {
  ListHeader keys;
  lstInit(&keys);
  for (ListNode* n = lstFirst(&motion->keyframes); n; n = lstNext(n)) {
    const Keyframe* from = asKey(n);
    auto* key = static_cast<Keyframe*>(std::calloc(1, sizeof(Keyframe)));
    if (!key) {
      MO3_ERROR("no memory to copy a motion's keys");
      // The copies are not yet part of a layer, so they are freed directly.
      while (ListNode* k = lstFirst(&keys)) {
        lstRemove(&keys, k);
        std::free(k);
      }
      return -1;
    }
    key->kind = from->kind;
    key->x = from->x;
    key->y = from->y;
    if (isTimedKey(from)) copyTimedFields(state, target, from, key, crop);
    lstAddTail(&keys, &key->link);
  }
  while (Keyframe* old = firstKey(target)) deleteKey(&state->composition, target, old);
  while (ListNode* k = lstFirst(&keys)) {
    lstRemove(&keys, k);
    lstAddTail(&target->keyframes, k);
  }
  return 0;
}
