/*
 * Builds the pictures for full renders and for the host's preview through one routine, which the
 * two use with different picture sizes and ways of drawing a layer. The background is drawn first
 * and decides whether the layers follow; these are then painted back to front. A returned picture
 * belongs to the caller, who must also expect null.
 */
#include "render/field_output.h"

#include "host/op.h"
#include "montavo3.h"
#include "operator_log.h"
#include "render/background.h"
#include "render/compositor.h"
#include "render/layer_outline.h"

namespace {

enum LayerDrawing { kDrawInFull, kDrawForPreview };

// How one layer is drawn in the host's preview.
void drawPreviewLayer(OperatorState* state, Image* picture, const Layer* layer, uint32_t field,
                      int32_t position, double sx, double sy) {
  const bool current = layer == state->composition.currentLayer;
  // Mode 1 composes the current layer and highlights the outlines of the others; in any other mode
  // every layer is outlined and the highlight marks the current one alone.
  if (state->render.playbackMode == 1 && current)
    composeLayerPreview(state, picture, layer, field, position, sx, sy);
  else
    drawLayerOutline(&state->overlay, picture, layer, field,
                     state->render.playbackMode == 1 || current ? 1 : 0, sx, sy);
}

// A width x height picture with the background and the layers visible at the field's
// frame, from the last of the list to the first; null when the background drops it.
Image* composeField(OperatorState* state, int32_t width, int32_t height, uint32_t field,
                    LayerDrawing drawing) {
  Image* picture = opAllocImage(width, height, kImageYUVA, 0);
  if (!picture) {
    MO3_ERROR("no memory for an output picture of %d x %d", width, height);
    return nullptr;
  }
  // Frame pixels per picture pixel: a frame 720 wide in a picture 360 wide gives sx = 2. The cast
  // keeps the fraction that integer division would lose.
  const double sx = static_cast<double>(state->composition.frameWidth) / width;
  const double sy = static_cast<double>(state->composition.frameHeight) / height;
  const BackgroundOutcome background = drawBackground(state, picture, field, sx, sy);
  if (background == kBackgroundDropped) {
    opFreeImage(picture);
    return nullptr;
  }
  if (background == kBackgroundAlone) return picture;
  const auto t = static_cast<int32_t>(field / 2);
  // The position must stay in step with the node, as it selects the layer's animation handle. It
  // is lowered in the loop header, so layers skipped by continue still count.
  int32_t position = lstCount(&state->composition.layers) - 1;
  for (const ListNode* node = lstLast(&state->composition.layers); node; node = lstPrev(node),
       --position) {
    const auto* layer = reinterpret_cast<const Layer*>(node);
    // Both ends are inclusive, and fields 20 and 21 both give t = 10, so a layer that starts and
    // ends at frame 10 is drawn for either.
    if (t < layer->startFrame || t > layer->endFrame) continue;
    if (drawing == kDrawInFull) composeLayer(state, picture, layer, field, position, sx, sy);
    else drawPreviewLayer(state, picture, layer, field, position, sx, sy);
  }
  return picture;
}

}  // namespace

void fullFrameSize(const Composition& c, int16_t* width, int16_t* height) {
  *width = static_cast<int16_t>(c.frameWidth);
  *height = static_cast<int16_t>(c.frameHeight);
  opCalcDims(width, height, c.frameAspect, c.frameWidth, c.frameHeight, 1000, 4);
}

Image* renderFrame(OperatorState* state, uint32_t fieldNumber) {
  int16_t width = 0, height = 0;
  fullFrameSize(state->composition, &width, &height);
  return composeField(state, width, height, fieldNumber, kDrawInFull);
}

Image* renderPreviewPicture(OperatorState* state, uint32_t fieldNumber) {
  return composeField(state, state->module.hostPreviewWidth, state->module.hostPreviewHeight,
                      fieldNumber, kDrawForPreview);
}

Image* renderFullFrame(OperatorState* state, uint32_t fieldNumber) {
  return renderFrame(state, fieldNumber);
}

Image* renderPreviewField(OperatorState* state,
                          uint32_t fieldNumber) { return renderPreviewPicture(state, fieldNumber); }
