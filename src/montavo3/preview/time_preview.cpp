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

// The time view at the frame: the background, then every layer showing at the frame
// from the last to the first, drawn by `draw` (the current one left out of an
// underlay), then the current layer's path and handles unless it is an underlay.
template <class Draw>
Image* timeView(OperatorState* state, int32_t frame, bool underlay, Draw draw) {
  const PreviewGeometry g = *computePreviewGeometry(state);
  bool alone = false;
  Image* picture = previewWithBackground(state, g, kTimeView, frame, &alone);
  if (!picture || alone) return picture;
  const Layer* current = state->composition.currentLayer;
  for (ListNode* node = lstLast(&state->composition.layers); node; node = lstPrev(node)) {
    const Layer* layer = asLayer(node);
    if ((underlay && layer == current) || !showsAt(layer, frame)) continue;
    draw(picture, g, layer, layer == current);
  }
  if (!underlay) drawCurrentPath(state, picture, g, 1);
  return picture;
}

}  // namespace

Image* composeTimePreview(OperatorState* state, int32_t frame, int32_t mode) {
  return timeView(state, frame, mode == 1,
                  [&](Image* picture, const PreviewGeometry& g, const Layer* layer, bool) {
                    composeLayerEditor(state, picture, layer, g.zoomDivisor, g.insetX, g.insetY,
                                       frame, g.scaleX, g.scaleY);
                  });
}

Image* composeFastPreview(OperatorState* state, int32_t frame) {
  return timeView(state, frame, false,
                  [&](Image* picture, const PreviewGeometry& g, const Layer* layer, bool current) {
                    drawFastLayerBox(state, layer, picture, g.insetX, g.insetY, frame,
                                     current ? 1 : 0, g.scaleX, g.scaleY);
                  });
}
