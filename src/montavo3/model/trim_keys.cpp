#include "key_nodes.h"
#include "model/key_ops.h"
#include "montavo3.h"

void trimKeysToRange(Composition* composition, Layer* layer) {
  Composition& c = *composition;
  Keyframe* first = firstKey(layer);
  if (!first) return;
  first->frame = layer->startFrame;
  if (lstCount(&layer->keyframes) > 1) lastKey(layer)->frame = layer->endFrame;
  // The ends now lie inside the range, so every key removed here has a predecessor.
  // A key between the ends must lie strictly between them: one on an end's frame
  // would share it with that end, and key frames must keep increasing.
  for (ListNode* n = lstNext(&first->link); n; n = lstNext(n)) {
    Keyframe* key = asKey(n);
    const bool end = lstNext(n) == nullptr;
    const bool inside = end ? key->frame >= layer->startFrame && key->frame <= layer->endFrame
                            : key->frame > layer->startFrame && key->frame < layer->endFrame;
    if (!isTimedKey(key) || inside) continue;
    Keyframe* prev = asKey(lstPrev(n));
    if (c.currentKeyframe == key) {
      c.currentKeyframe = prev;
      c.currentFrame = prev->frame;
    }
    deleteKey(composition, layer, key);
    n = &prev->link;
  }
}
