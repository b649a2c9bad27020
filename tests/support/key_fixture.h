// Layers whose keys are written out as a list of frames, for the key operation tests.
#pragma once

#include <cstdint>
#include <vector>

#include "composition.h"
#include "key_nodes.h"
#include "model/layers.h"
#include "montavo3.h"
#include "support/test_home.h"

constexpr int32_t kPoint = -1;  // a path point in a list of frames

// Appends a layer with startFrame..endFrame and one node per entry: a timed key at that
// frame, or a path point for kPoint. Timed keys sit at x = 100 + 10 frame, y = 200;
// path points 5 pixels right of the node before them, at y = 260.
inline Layer* layerWithKeys(int32_t sourceType, int32_t startFrame, int32_t endFrame,
                            const std::vector<int32_t>& frames) {
  Layer* layer = newLayer(testState.composition, sourceType, u"Clip");
  layer->startFrame = startFrame;
  layer->endFrame = endFrame;
  int32_t x = 100;
  for (int32_t frame : frames) {
    Keyframe* key = newKeyframe(testState.composition, layer);
    if (frame == kPoint) {
      key->kind = kKeyPathPoint;
      key->frame = 0;
      x += 5;
      key->y = 260;
    } else {
      key->frame = frame;
      x = 100 + 10 * frame;
      key->y = 200;
    }
    key->x = static_cast<int16_t>(x);
    lstAddTail(&layer->keyframes, &key->link);
  }
  lstAddTail(&testState.composition.layers, &layer->link);
  return layer;
}

// The layer's nodes as such a list.
inline std::vector<int32_t> keyFrames(const Layer* layer) {
  std::vector<int32_t> frames;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n))
    frames.push_back(isTimedKey(asKey(n)) ? asKey(n)->frame : kPoint);
  return frames;
}

// The layer's node at a 0-based position.
inline Keyframe* nodeAt(const Layer* layer, int32_t index) {
  return asKey(lstGetNth(&layer->keyframes, index + 1));
}
