// Making new layers for the layer tab: a layer of each kind with its source asked
// for and its first key, a copy of a layer, and the keys' crop and size after the
// source changed.
#pragma once

#include <cstdint>

#include "composition.h"

struct OperatorState;

// A layer of the source type (1 clip .. 5 text) with its source chosen by the user
// and one timed key at the frame's centre, not yet in the composition. Null when the
// user refused, the clip is not in the project, or memory ran out (logged).
Layer* makeLayer(OperatorState* state, int32_t sourceType);
// A copy of the layer with all its keys, a new id and no path, not yet in the
// composition; null (logged) when memory runs out, with nothing left allocated.
Layer* copyLayer(const Layer* layer);
// The scene clip the user chose (starting at startId) that the project holds: its id,
// or 0 when refused or missing (logged).
uint32_t chooseLayerClip(uint32_t startId);
// After the layer's source changed: every timed key shows the whole source (unless
// resetCrop is false), a colour area keeps no aspect, and keys that keep their aspect
// take the new source's.
void fitKeysToSource(OperatorState* state, Layer* layer, bool resetCrop);
