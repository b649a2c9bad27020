// One change of the current layer's fields (and its current key's), made the way
// every command makes it.
#pragma once

#include <cstdint>
#include <cstring>

#include "composition.h"
#include "editor/change.h"
#include "montavo3.h"

// The bytes of a layer and its current key, to tell whether an edit changed them.
struct LayerBytes {
  unsigned char layer[sizeof(Layer)];
  unsigned char key[sizeof(Keyframe)];
};

inline void takeLayerBytes(const Layer* layer, const Keyframe* key, LayerBytes* bytes) {
  std::memcpy(bytes->layer, layer, sizeof(Layer));
  if (key) std::memcpy(bytes->key, key, sizeof(Keyframe));
}

inline bool sameLayerBytes(const Layer* layer, const Keyframe* key, const LayerBytes& bytes) {
  return std::memcmp(bytes.layer, layer, sizeof(Layer)) == 0 &&
         (!key || std::memcmp(bytes.key, key, sizeof(Keyframe)) == 0);
}

// Runs edit(layer, key) on the current layer and key under a snapshot. When a field
// differs afterwards the change is committed with `steps`; when none does the snapshot
// is dropped, so a command that changes nothing costs no undo step and leaves modified
// alone. True when the change was committed. The key is null when the edit needs none.
template <typename Edit>
bool editCurrentLayer(OperatorState* state, uint32_t steps, Edit edit) {
  Layer* layer = state->composition.currentLayer;
  Keyframe* key = state->composition.currentKeyframe;
  if (!layer) return false;
  PendingChange change;
  if (beginChange(state, &change) != 0) return false;
  LayerBytes before;
  takeLayerBytes(layer, key, &before);
  edit(layer, key);
  if (sameLayerBytes(layer, key, before)) {
    cancelChange(state, &change);
    return false;
  }
  commitChange(state, &change, steps);
  return true;
}

// The shown tab's gadgets back on the stored values, after a refused request.
inline void showStoredValues(OperatorState* state) { showViewChange(state, kUpdatePanel); }

// Runs edit() on the current layer's path under a snapshot; edit returns whether it
// changed anything. Committed with `steps` when it did, else dropped.
template <typename Edit>
bool editCurrentPath(OperatorState* state, uint32_t steps, Edit edit) {
  if (!state->composition.currentLayer) return false;
  PendingChange change;
  if (beginChange(state, &change) != 0) return false;
  if (!edit(state->composition.currentLayer)) {
    cancelChange(state, &change);
    return false;
  }
  commitChange(state, &change, steps);
  return true;
}
