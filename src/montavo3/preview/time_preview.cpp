#include "geometry/preview_geometry.h"
#include "key_nodes.h"
#include "montavo3.h"
#include "preview/overlays.h"
#include "preview/preview.h"
#include "preview/preview_steps.h"
#include "render/compositor.h"

namespace {

bool showsAt(const Layer* layer, int32_t frame) {
  return layer->startFrame <= frame && frame <= layer->endFrame;
}

}  // namespace

Image* composeTimePreview(OperatorState* state, int32_t frame, int32_t mode) {
  const PreviewGeometry g = *computePreviewGeometry(state);
  bool alone = false;
  Image* picture = previewWithBackground(state, g, kTimeView, frame, &alone);
  if (!picture || alone) return picture;
  const Layer* current = state->composition.currentLayer;
  for (ListNode* node = lstLast(&state->composition.layers); node; node = lstPrev(node)) {
    const Layer* layer = asLayer(node);
    if ((mode == 1 && layer == current) || !showsAt(layer, frame)) continue;
    composeLayerEditor(state, picture, layer, g.zoomDivisor, g.insetX, g.insetY, frame, g.scaleX,
                       g.scaleY);
  }
  if (mode == 0) drawCurrentPath(state, picture, g, 1);
  return picture;
}

Image* composeFastPreview(OperatorState* state, int32_t frame) {
  const PreviewGeometry g = *computePreviewGeometry(state);
  bool alone = false;
  Image* picture = previewWithBackground(state, g, kTimeView, frame, &alone);
  if (!picture || alone) return picture;
  const Layer* current = state->composition.currentLayer;
  for (ListNode* node = lstLast(&state->composition.layers); node; node = lstPrev(node)) {
    const Layer* layer = asLayer(node);
    if (!showsAt(layer, frame)) continue;
    drawFastLayerBox(state, layer, picture, g.insetX, g.insetY, frame, layer == current ? 1 : 0,
                     g.scaleX, g.scaleY);
  }
  drawCurrentPath(state, picture, g, 1);
  return picture;
}

