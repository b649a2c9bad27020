#include "model/path_edits.h"

#include <algorithm>
#include <vector>

#include "key_nodes.h"
#include "model/key_ops.h"

namespace {

// The mirror image of v across the centre of a frame `size` wide, inside the path area
// -size .. 2 size - 1 and even. An even size makes the mirror its own inverse for
// even positions.
int16_t mirrored(int32_t v, int32_t size) {
  const int32_t m = std::clamp(size / 2 * 2 - v, -size, 2 * size - 1);
  return static_cast<int16_t>(evenDown(m));
}

int32_t flippedDirection(int32_t direction) { return direction == 1 ? 2 : 1; }

}  // namespace

bool mirrorPath(Layer* layer, int32_t frameWidth, int32_t frameHeight, bool leftRight,
                bool topBottom) {
  bool changed = false;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) {
    Keyframe* key = asKey(n);
    const int16_t x = leftRight ? mirrored(key->x, frameWidth) : key->x;
    const int16_t y = topBottom ? mirrored(key->y, frameHeight) : key->y;
    changed = changed || x != key->x || y != key->y;
    key->x = x;
    key->y = y;
  }
  return changed;
}

bool reversePath(Layer* layer, bool withinEffect, int32_t effectFrames) {
  if (lstCount(&layer->keyframes) < 2) return false;
  const int32_t oldStart = layer->startFrame;
  const int32_t oldEnd = layer->endFrame;
  if (withinEffect) {
    layer->startFrame = effectFrames - oldEnd - 1;
    layer->endFrame = effectFrames - oldStart - 1;
  }
  std::vector<Keyframe*> timed;
  std::vector<ListNode*> nodes;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) {
    nodes.push_back(n);
    if (isTimedKey(asKey(n))) timed.push_back(asKey(n));
  }
  // The span from timed key k to k + 1 is begun by k + 1 once reversed; the last
  // key's unused attributes go round to the first so that nothing is lost.
  struct Span {
    int32_t segmentType, turnDirection;
    uint32_t extraTurns;
  };
  std::vector<Span> spans;
  for (const Keyframe* key : timed) spans.push_back({key->segmentType, key->turnDirection, key->extraTurns});
  for (size_t k = 0; k < timed.size(); ++k) {
    const Span& s = spans[(k + timed.size() - 1) % timed.size()];
    Keyframe* key = timed[k];
    key->segmentType = s.segmentType;
    key->turnDirection = flippedDirection(s.turnDirection);
    key->extraTurns = s.extraTurns;
    std::swap(key->easeOut, key->easeIn);
    key->frame = layer->startFrame + oldEnd - key->frame;
  }
  for (ListNode* n : nodes) lstRemove(&layer->keyframes, n);
  for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) lstAddTail(&layer->keyframes, *n);
  return true;
}

bool clearPath(Composition* composition, Layer* layer) {
  Keyframe* first = firstKey(layer);
  if (!first) return false;
  const auto x = static_cast<int16_t>(composition->frameWidth / 2);
  const auto y = static_cast<int16_t>(composition->frameHeight / 2);
  const bool changed = lstCount(&layer->keyframes) > 1 || first->x != x || first->y != y;
  while (lstLast(&layer->keyframes) != &first->link) deleteKey(composition, layer, lastKey(layer));
  first->x = x;
  first->y = y;
  return changed;
}

Keyframe* removeNode(Composition* composition, Layer* layer, Keyframe* node) {
  Keyframe* prev = prevTimedKey(node);
  Keyframe* next = nextTimedKey(node);
  if (!isTimedKey(node) || (prev && next)) {
    Keyframe* heir = asKey(lstPrev(&node->link));
    if (!heir) heir = asKey(lstNext(&node->link));
    deleteKey(composition, layer, node);
    return heir;
  }
  if (!prev && !next) return nullptr;
  // The key that takes over the end goes there, and whatever lay beyond it goes.
  Keyframe* heir = next ? next : prev;
  heir->frame = next ? layer->startFrame : layer->endFrame;
  if (next) {
    while (lstFirst(&layer->keyframes) != &heir->link)
      deleteKey(composition, layer, firstKey(layer));
  } else {
    while (lstLast(&layer->keyframes) != &heir->link)
      deleteKey(composition, layer, lastKey(layer));
  }
  return heir;
}
