/*
 * Links frames and nodes in both directions: frameFromCurrentKey moves the current frame to the
 * selected node, and selectKeyAtFrame picks a node for the current frame, both by way of nodeTime.
 */
#include "editor/select_key.h"

#include "key_nodes.h"
#include "montavo3.h"
#include "splpath.h"

int32_t nodeTime(const Layer* layer, const Keyframe* node) {
  return isTimedKey(node) ? node->frame : pathPointFrame(layer, node);
}

void frameFromCurrentKey(OperatorState* state) {
  Composition& c = state->composition;
  if (c.currentLayer && c.currentKeyframe)
    c.currentFrame = nodeTime(c.currentLayer, c.currentKeyframe);
}

bool selectKeyAtFrame(OperatorState* state) {
  Composition& c = state->composition;
  const Layer* layer = c.currentLayer;
  if (!layer || !lstFirst(&layer->keyframes)) return false;
  Keyframe* chosen = nullptr;
  if (c.currentFrame <= layer->startFrame) {
    chosen = firstKey(layer);
  } else if (c.currentFrame >= layer->endFrame) {
    chosen = lastKey(layer);
  } else {
    for (ListNode* n = lstFirst(&layer->keyframes); n && !chosen; n = lstNext(n)) {
      ListNode* next = lstNext(n);
      // A node covers the frames from its own time up to, but not including, the next node's. With
      // nodes at 10, 25 and 40, frame 24 selects the first and 25 the second.
      if (next && nodeTime(layer, asKey(n)) <= c.currentFrame &&
          nodeTime(layer, asKey(next)) > c.currentFrame)
        chosen = asKey(n);
    }
  }
  // Between the layer's start and end, a frame before the first node or at or after the last one
  // matches no pair.
  if (!chosen) return false;
  c.currentKeyframe = chosen;
  return true;
}
