/*
 * Walks a layer's node list, where timed keys and path points are mixed, to find, count or remove
 * nodes. The queries go by list order and node kind, not by comparing frames for order, and change
 * nothing. Removal ends in deleteKey, the one place here that unlinks and frees.
 */
#include <cstdlib>

#include "key_nodes.h"
#include "model/key_ops.h"
#include "montavo3.h"

Keyframe* nextTimedKey(const Keyframe* node) {
  for (ListNode* n = lstNext(&node->link); n; n = lstNext(n))
    if (isTimedKey(asKey(n))) return asKey(n);
  return nullptr;
}

Keyframe* prevTimedKey(const Keyframe* node) {
  for (ListNode* n = lstPrev(&node->link); n; n = lstPrev(n))
    if (isTimedKey(asKey(n))) return asKey(n);
  return nullptr;
}

int32_t countTimedKeys(const Layer* layer) {
  int32_t count = 0;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n))
    if (isTimedKey(asKey(n))) ++count;
  return count;
}

int32_t frameHasKey(const Layer* layer, int32_t frame) {
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n))
    if (isTimedKey(asKey(n)) && asKey(n)->frame == frame) return 1;
  return 0;
}

int32_t pathPointBetween(const Keyframe* a, const Keyframe* b) {
  for (ListNode* n = lstNext(&a->link); n && n != &b->link; n = lstNext(n))
    if (!isTimedKey(asKey(n))) return 1;
  return 0;
}

void removePathPointsBetween(Composition* composition, Layer* layer, const Keyframe* a,
                             const Keyframe* b) {
  ListNode* n = lstNext(&a->link);
  while (n && n != &b->link) {
    // Read before deleteKey can free n, whose link would be gone afterwards.
    ListNode* next = lstNext(n);
    if (!isTimedKey(asKey(n))) deleteKey(composition, layer, asKey(n));
    n = next;
  }
}

void deleteKey(Composition* composition, Layer* layer, Keyframe* key) {
  // Cleared so that the selection does not point at freed memory. The layer's path and the
  // modified flag are left to the caller.
  if (composition->currentKeyframe == key) composition->currentKeyframe = nullptr;
  lstRemove(&layer->keyframes, &key->link);
  std::free(key);
}
