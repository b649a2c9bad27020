/*
 * Finds the text size for a whole render from the layer's widest key and the width of a probe
 * picture.
 */
#include "caption/text_size.h"

#include "caption/text_request.h"
#include "key_nodes.h"

int32_t widestKeyWidth(const Layer* layer) {
  const Keyframe* first = firstKey(layer);
  int32_t widest = first ? first->width : 0;
  for (ListNode* node = lstFirst(&layer->keyframes); node; node = lstNext(node)) {
    const Keyframe* key = asKey(node);
    if (isTimedKey(key) && key->width > widest) widest = key->width;
  }
  return widest;
}

int32_t textSizeForLayer(const Layer* layer) {
  if (!layer || layer->sourceType != kSourceText) return 0;
  const int32_t widest = widestKeyWidth(layer);
  const int32_t probeWidth = probeTextWidth(layer);
  opChkAbort();
  if (probeWidth == 0) return 0;
  // A widest key of 600 and a probe width of 300 give size 200.
  return sizeForWidth(widest, probeWidth);
}
