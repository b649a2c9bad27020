// Creating and freeing layers and keys with the defaults of a new layer.
#pragma once

#include "composition.h"

// A new layer of the given source type with every field at its default and no keys;
// null when memory runs out. clipName is the caption of a clip layer (may be null).
// Times and sizes come from gComposition's effect length and frame size.
Layer* newLayer(int32_t sourceType, const XChar* clipName);
// A new timed key with the defaults of a layer's first key: the frame's centre, a
// third of the frame in each direction (even), at the layer's startFrame.
Keyframe* newKeyframe(const Layer* layer);
// Frees the layer's keys, then its path, then the layer.
void freeLayer(Layer* layer);
// Removes and frees every layer of the list.
void freeAllLayers(ListHeader* layers);
