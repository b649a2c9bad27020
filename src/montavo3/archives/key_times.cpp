#include "archives/key_times.h"

#include "key_nodes.h"
#include "model/key_ops.h"
#include "montavo3.h"

void normaliseKeyTimes(OperatorState* state, Layer* layer) {
  Keyframe* first = firstKey(layer);
  if (!first) return;
  Keyframe* last = lastKey(layer);
  first->frame = layer->startFrame;
  if (last != first) last->frame = layer->endFrame;
  Keyframe* key = isTimedKey(first) ? first : nextTimedKey(first);
  while (key) {
    Keyframe* next = nextTimedKey(key);
    if (!next) break;
    if (next->frame != key->frame) {
      key = next;
      continue;
    }
    if (next != last) {
      deleteKey(&state->composition, layer, next);
      continue;
    }
    // The last node keeps endFrame; the key before it goes, and the one before that
    // may share the frame too.
    Keyframe* before = prevTimedKey(key);
    deleteKey(&state->composition, layer, key);
    key = before ? before : next;
  }
}
