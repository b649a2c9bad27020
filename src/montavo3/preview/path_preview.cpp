/*
 * Builds the path view back to front: background, then the layers at their path-view keyframes,
 * then the current layer's motion path, handles and box. One computed geometry supplies the insets
 * and scales, so the drawing steps line up. A missing picture, a background kept alone or a
 * background-only request ends the work early.
 */
#include "geometry/preview_geometry.h"
#include "key_nodes.h"
#include "montavo3.h"
#include "preview/overlays.h"
#include "preview/preview.h"
#include "preview/preview_steps.h"
#include "render/compositor.h"

Image* composePathPreview(OperatorState* state, int32_t mode, int32_t backgroundOnly) {
  const PreviewGeometry g = *computePreviewGeometry(state);
  state->editor.previewWidth = g.previewWidth;
  state->editor.previewHeight = g.previewHeight;
  bool alone = false;
  Image* picture = previewWithBackground(state, g, kPathView, state->composition.currentFrame, &alone);
  if (!picture || alone || isSet(backgroundOnly)) return picture;
  Composition& c = state->composition;
  int32_t number = lstCount(&c.layers);
  // Walking backwards draws the first layer last, over the others. The number falls on a skipped
  // layer too, so labels keep to list positions: of three layers the last gets 3 and the first 1.
  for (ListNode* node = lstLast(&c.layers); node; node = lstPrev(node), --number) {
    Layer* layer = asLayer(node);
    if (mode == 1 && layer == c.currentLayer) continue;
    if (isSet(layer->showPicture))
      composePathLayer(state, picture, layer, g.zoomDivisor, g.insetX, g.insetY, number, g.scaleX,
                       g.scaleY);
    else
      drawPathLayerBox(state, layer, picture, g.insetX, g.insetY, number, 0, 0, g.scaleX, g.scaleY);
  }
  if (mode != 0 || !c.currentLayer) return picture;
  drawCurrentPath(state, picture, g, 0);
  if (!c.currentKeyframe) return picture;
  if (isTimedKey(c.currentKeyframe))
    drawKeyBox(state, picture, c.currentLayer, g.insetX, g.insetY);
  else
    clearSizeAndRotateHandles(state);
  return picture;
}

void composePathLayer(OperatorState* state, Image* picture, Layer* layer, int32_t zoomDivisor,
                      int32_t insetX, int32_t insetY, int32_t number, double sx, double sy) {
  const Keyframe* key = layer ? pathViewKey(state, layer) : nullptr;
  const OutputSize size =
      composeLayerAtKey(state, picture, layer, key, zoomDivisor, insetX, insetY, sx, sy);
  // The box and the number need a timed key and a composed picture with some width; otherwise
  // neither is stored or drawn.
  if (!key || !isTimedKey(key) || size.width <= 0) return;
  storeKeyBox(size.width, size.height, sx, sy, layer, key);
  drawLayerNumber(state, picture, layer, insetX, insetY, number, size);
}
