/*
 * Shifts a layer's nodes as a block and works out how far the block may go. moveAllKeysRange turns
 * the extent from keyBounds into limits for the current key, while moveAllKeys applies its offsets
 * without checking them.
 */
#include <algorithm>

#include "key_nodes.h"
#include "model/key_ops.h"
#include "montavo3.h"

void moveAllKeys(Layer* layer, int32_t dx, int32_t dy) {
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) {
    Keyframe* key = asKey(n);
    key->x = static_cast<int16_t>(key->x + dx);
    key->y = static_cast<int16_t>(key->y + dy);
  }
}

KeyBounds keyBounds(const Layer* layer) {
  const Keyframe* first = firstKey(layer);
  if (!first) return {};
  KeyBounds bounds{first->x, first->y, first->x, first->y};
  for (ListNode* n = lstNext(&first->link); n; n = lstNext(n)) {
    const Keyframe* key = asKey(n);
    bounds.minX = std::min<int32_t>(bounds.minX, key->x);
    bounds.minY = std::min<int32_t>(bounds.minY, key->y);
    bounds.maxX = std::max<int32_t>(bounds.maxX, key->x);
    bounds.maxY = std::max<int32_t>(bounds.maxY, key->y);
  }
  return bounds;
}

KeyBounds moveAllKeysRange(const Composition* composition, const Layer* layer, int32_t currentX,
                           int32_t currentY) {
  const Composition& c = *composition;
  const KeyBounds keys = keyBounds(layer);
  // With frameWidth 640, nodes from x 100 to 300 and the current key at 200, x may run from -540
  // to 1179; at -540 the leftmost node sits on -640.
  return {currentX - c.frameWidth - keys.minX, currentY - c.frameHeight - keys.minY,
          currentX + 2 * c.frameWidth - 1 - keys.maxX, currentY + 2 * c.frameHeight - 1 - keys.maxY};
}
