// Freeing the operator's live layers, which may hold the motion paths it built.
#pragma once

#include "composition.h"
#include "format/records.h"

// Frees the layer's keys, then its path, then the layer.
void freeLayer(Layer* layer);
// Removes and frees every layer of the list.
void freeAllLayers(ListHeader* layers);
