#include "model/effect_length.h"

#include <algorithm>

#include "key_nodes.h"
#include "model/key_ops.h"
#include "model/layer_paths.h"
#include "model/layers.h"
#include "montavo3.h"
#include "operator_log.h"
#include "splpath.h"

namespace {

void shiftTimes(Layer* layer, int32_t frames) {
  layer->startFrame += frames;
  layer->endFrame += frames;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n))
    if (isTimedKey(asKey(n))) asKey(n)->frame += frames;
}

void scaleTimes(Layer* layer, double factor) {
  layer->startFrame = static_cast<int32_t>(layer->startFrame * factor);
  layer->endFrame = static_cast<int32_t>(layer->endFrame * factor);
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n))
    if (isTimedKey(asKey(n))) asKey(n)->frame = static_cast<int32_t>(asKey(n)->frame * factor);
}

void dropPath(Layer* layer) {
  if (layer->path) pathFree(layer->path);
  layer->path = nullptr;
}

Keyframe* firstTimedKeyFrom(const Layer* layer, int32_t frame) {
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n))
    if (isTimedKey(asKey(n)) && asKey(n)->frame >= frame) return asKey(n);
  return nullptr;
}

Keyframe* lastTimedKeyUpTo(const Layer* layer, int32_t frame) {
  for (ListNode* n = lstLast(&layer->keyframes); n; n = lstPrev(n))
    if (isTimedKey(asKey(n)) && asKey(n)->frame <= frame) return asKey(n);
  return nullptr;
}

// The key on the cut frame: `near` when it sits there, else a key interpolated there
// between a and b. When that cannot be made the cut falls on `near`.
Keyframe* keyOnCut(OperatorState* state, Layer* layer, Keyframe* near, Keyframe* a, Keyframe* b,
                   int32_t cut) {
  if (near->frame == cut || !a || !b) return near;
  Keyframe* key = insertInterpolatedKey(state, layer, a, b, cut);
  return key ? key : near;
}

// The layer keeps its time from the first node on; false when no node is left.
bool startAtFirstNode(Layer* layer) {
  dropPath(layer);
  const Keyframe* first = firstKey(layer);
  if (!first) return false;
  layer->startFrame = first->frame;
  return true;
}

// Cutting the first `cut` frames; false when nothing of the layer is left.
bool cutStart(OperatorState* state, Layer* layer, int32_t cut) {
  if (layer->endFrame < cut) return false;
  if (layer->startFrame >= cut) {
    shiftTimes(layer, -cut);
    return true;
  }
  if (lstCount(&layer->keyframes) == 1) {
    layer->startFrame = std::max(layer->startFrame - cut, 0);
    layer->endFrame -= cut;
    firstKey(layer)->frame = layer->startFrame;
    return true;
  }
  rebuildLayerPath(state, layer);
  Keyframe* key = firstTimedKeyFrom(layer, cut);
  if (key) key = keyOnCut(state, layer, key, prevTimedKey(key), key, cut);
  while (firstKey(layer) && firstKey(layer) != key)
    deleteKey(&state->composition, layer, firstKey(layer));
  shiftTimes(layer, -cut);
  return startAtFirstNode(layer);
}

// Cutting everything after frame `last`; false when nothing of the layer is left.
bool cutEnd(OperatorState* state, Layer* layer, int32_t frames, int32_t last) {
  if (layer->startFrame >= last) return false;
  if (layer->endFrame <= last) return true;
  if (lstCount(&layer->keyframes) == 1) {
    // Moved back by the cut, but never past the end of the effect nor before the
    // layer's own start (a layer that ended before it started would never be seen).
    layer->endFrame = std::max(std::min(layer->endFrame - frames, last), layer->startFrame);
    return true;
  }
  rebuildLayerPath(state, layer);
  Keyframe* key = lastTimedKeyUpTo(layer, last);
  if (key) key = keyOnCut(state, layer, key, key, nextTimedKey(key), last);
  while (lastKey(layer) && lastKey(layer) != key)
    deleteKey(&state->composition, layer, lastKey(layer));
  layer->endFrame = last;
  return startAtFirstNode(layer);
}

void removeLayer(OperatorState* state, Layer* layer) {
  Composition& c = state->composition;
  if (c.currentLayer == layer) {
    c.currentLayer = nullptr;
    c.currentKeyframe = nullptr;
  }
  lstRemove(&c.layers, &layer->link);
  freeLayer(layer);
}

// Times are scaled by new / old, which needs an old length.
bool knownLength(int32_t oldFrames) {
  if (oldFrames > 0) return true;
  MO3_ERROR("cannot adapt times from an effect of %d frames", oldFrames);
  return false;
}

}  // namespace

void lengthenEffect(OperatorState* state, int32_t oldFrames, int32_t newFrames, int32_t mode) {
  if (!knownLength(oldFrames)) return;
  const double factor = static_cast<double>(newFrames) / oldFrames;
  for (ListNode* n = lstFirst(&state->composition.layers); n; n = lstNext(n)) {
    Layer* layer = asLayer(n);
    if (mode == kLengthAtStart) {
      shiftTimes(layer, newFrames - oldFrames);
    } else if (mode != kLengthAtEnd) {
      const bool toLastFrame = layer->endFrame == oldFrames - 1;
      scaleTimes(layer, factor);
      if (toLastFrame) layer->endFrame = newFrames - 1;
    }
  }
  state->composition.modified = 1;
}

void shortenEffect(OperatorState* state, int32_t oldFrames, int32_t newFrames, int32_t mode) {
  if (!knownLength(oldFrames)) return;
  const int32_t cut = oldFrames - newFrames;
  const double factor = static_cast<double>(newFrames) / oldFrames;
  ListNode* n = lstFirst(&state->composition.layers);
  while (n) {
    ListNode* next = lstNext(n);
    Layer* layer = asLayer(n);
    bool keep = true;
    if (mode == kLengthAtStart) keep = cutStart(state, layer, cut);
    else if (mode == kLengthAtEnd) keep = cutEnd(state, layer, cut, newFrames - 1);
    else scaleTimes(layer, factor);
    if (!keep) removeLayer(state, layer);
    n = next;
  }
  state->composition.modified = 1;
}
