/*
 * Frees layers along with any motion path they hold, unlinking listed ones before their memory
 * goes.
 */
#include "model/layers.h"

#include "splpath.h"

void freeLayer(Layer* layer) {
  if (!layer) return;
  if (layer->path) pathFree(layer->path);
  layer->path = nullptr;
  freeLayerRecord(layer);
}

void freeAllLayers(ListHeader* layers) {
  while (ListNode* node = lstFirst(layers)) {
    lstRemove(layers, node);
    freeLayer(reinterpret_cast<Layer*>(node));
  }
}
