/*
 * Picks a frame for a new timed key from the timed keys around a node, then links a copy there.
 * When the new key becomes an end of the list, makeRoomAtEnd shifts the neighbour. Refusals before
 * the snapshot only free the copy; a refusal after linking also has to unlink the key and drop the
 * snapshot.
 */
#include <cstdlib>

#include "key_nodes.h"
#include "model/key_ops.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

// A key added at an end of the list takes that end's frame, so the neighbour that
// held it moves inward: halfway toward the timed key beyond it, or to the other end
// when there is none. -1 when that leaves two keys on one frame; the neighbour's frame
// is then put back.
int32_t makeRoomAtEnd(Layer* layer, Keyframe* key) {
  if (&key->link == lstFirst(&layer->keyframes)) {
    Keyframe* next = nextTimedKey(key);
    Keyframe* beyond = next ? nextTimedKey(next) : nullptr;
    if (!beyond) {
      if (next) next->frame = layer->endFrame;
      return 0;
    }
    const int32_t old = next->frame;
    // With next on 0 and beyond on 10, next moves to 5; with beyond on 1 the half is 0 and next
    // would stay on the new key's frame.
    next->frame += (beyond->frame - next->frame) / 2;
    if (next->frame != key->frame) return 0;
    next->frame = old;
    return -1;
  }
  if (&key->link == lstLast(&layer->keyframes)) {
    key->frame = layer->endFrame;
    Keyframe* prev = prevTimedKey(key);
    Keyframe* before = prev ? prevTimedKey(prev) : nullptr;
    if (!before) {
      if (prev) prev->frame = layer->startFrame;
      return 0;
    }
    const int32_t old = prev->frame;
    // Halving rounds toward before, so 19 and 20 give 19 and the clash is with before, not with
    // the new key.
    prev->frame = before->frame + (key->frame - before->frame) / 2;
    if (prev->frame != before->frame) return 0;
    prev->frame = old;
    return -1;
  }
  return 0;
}

}  // namespace

int32_t insertKey(OperatorState* state, Layer* layer, Keyframe* node, int32_t where) {
  Composition& c = state->composition;
  if (countTimedKeys(layer) >= layer->endFrame - layer->startFrame + 1) return kInsertKeyNoFreeFrame;
  const bool timed = isTimedKey(node);
  const bool before = where == kInsertBefore;
  // A path point does not bound the gap itself; the timed keys on either side do, and `where` then
  // only decides the place in the list.
  Keyframe* earlier = before || !timed ? prevTimedKey(node) : node;
  Keyframe* later = before && timed ? node : nextTimedKey(node);
  const Keyframe* model = timed ? node : prevTimedKey(node);

  auto* key = static_cast<Keyframe*>(std::malloc(sizeof(Keyframe)));
  if (!key) {
    MO3_ERROR("no memory for a new key");
    return kInsertKeyNoMemory;
  }
  *key = model ? *model : *node;
  key->x = static_cast<int16_t>(c.frameWidth / 2);
  key->y = static_cast<int16_t>(c.frameHeight / 2);
  ListNode* after = before ? lstPrev(&node->link) : &node->link;
  if (!earlier) {
    key->frame = layer->startFrame;
    after = nullptr;
  } else if (later) {
    // Halving 10 and 11 would land on 10 again, while 10 and 15 give 12.
    if (later->frame == earlier->frame + 1) {
      std::free(key);
      return kInsertKeyNoFreeFrame;
    }
    key->frame = earlier->frame + (later->frame - earlier->frame) / 2;
  } else {
    key->frame = layer->endFrame;
  }

  // Taken before the key is linked, so that the snapshot holds the keys as they were.
  if (pushUndo(state) != 0) {
    std::free(key);
    return kInsertKeyNoMemory;
  }
  lstInsert(&layer->keyframes, after, &key->link);
  if (makeRoomAtEnd(layer, key) != 0) {
    deleteKey(&state->composition, layer, key);
    dropNewestUndo(state);
    return kInsertKeyNoFreeFrame;
  }
  c.modified = 1;
  c.currentKeyframe = key;
  c.currentFrame = key->frame;
  rebuildLayerPath(state, layer);
  return kInsertKeyDone;
}
