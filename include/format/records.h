// Creating and freeing layers and keys. A layer's motion path belongs to whoever built
// it: these functions neither build nor free paths.
#pragma once

#include "composition.h"

// A zeroed layer with an empty key list, or a zeroed key; null when memory runs out.
Layer* allocLayerRecord();
Keyframe* allocKeyRecord();
// A new layer of the given source type with every field at its default and no keys;
// null when memory runs out. clipName is the caption of a clip layer (may be null).
// Its span is the composition's whole effect.
Layer* newLayer(const Composition& c, int32_t sourceType, const XChar* clipName);
// A new timed key with the defaults of a layer's first key: the composition's frame
// centre, a third of the frame in each direction (even), at the layer's startFrame.
Keyframe* newKeyframe(const Composition& c, const Layer* layer);
// Makes the key show the whole source.
inline void clearCrop(Keyframe* key) {
  key->cropLeft = key->cropTop = key->cropRight = key->cropBottom = -1;
}
// Frees the layer's keys, then the layer; its path must already be freed.
void freeLayerRecord(Layer* layer);
// Removes and frees every layer of a list whose layers hold no paths.
void freeLayerRecords(ListHeader* layers);
