#include "render/field_output.h"

#include "host/op.h"
#include "montavo3.h"
#include "operator_log.h"
#include "render/background.h"
#include "render/compositor.h"
#include "render/layer_outline.h"
#include "render/render_state.h"

namespace {

enum LayerDrawing { kDrawInFull, kDrawForPreview };

// How one layer is drawn in the host's preview.
void drawPreviewLayer(Image* picture, const Layer* layer, uint32_t field, int32_t position,
                      double sx, double sy) {
  const bool current = layer == gComposition.currentLayer;
  if (gRender.playbackMode == 1 && current)
    composeLayerPreview(picture, layer, field, position, sx, sy);
  else
    drawLayerOutline(picture, layer, field, gRender.playbackMode == 1 || current ? 1 : 0, sx, sy);
}

// A width x height picture with the background and the layers visible at the field's
// frame, from the last of the list to the first; null when the background drops it.
Image* composeField(int32_t width, int32_t height, uint32_t field, LayerDrawing drawing) {
  Image* picture = opAllocImage(width, height, kImageYUVA, 0);
  if (!picture) {
    MO3_ERROR("no memory for an output picture of %d x %d", width, height);
    return nullptr;
  }
  const double sx = static_cast<double>(gComposition.frameWidth) / width;
  const double sy = static_cast<double>(gComposition.frameHeight) / height;
  const BackgroundOutcome background = drawBackground(picture, field, sx, sy);
  if (background == kBackgroundDropped) {
    opFreeImage(picture);
    return nullptr;
  }
  if (background == kBackgroundAlone) return picture;
  const auto t = static_cast<int32_t>(field / 2);
  int32_t position = lstCount(&gComposition.layers) - 1;
  for (const ListNode* node = lstLast(&gComposition.layers); node; node = lstPrev(node), --position) {
    const auto* layer = reinterpret_cast<const Layer*>(node);
    if (t < layer->startFrame || t > layer->endFrame) continue;
    if (drawing == kDrawInFull) composeLayer(picture, layer, field, position, sx, sy);
    else drawPreviewLayer(picture, layer, field, position, sx, sy);
  }
  return picture;
}

}  // namespace

Image* renderFrame(uint32_t fieldNumber) {
  const Composition& c = gComposition;
  int16_t width = static_cast<int16_t>(c.frameWidth);
  int16_t height = static_cast<int16_t>(c.frameHeight);
  opCalcDims(&width, &height, c.frameAspect, c.frameWidth, c.frameHeight, 1000, 4);
  return composeField(width, height, fieldNumber, kDrawInFull);
}

Image* renderPreviewPicture(uint32_t fieldNumber) {
  return composeField(gModule.hostPreviewWidth, gModule.hostPreviewHeight, fieldNumber,
                      kDrawForPreview);
}

Image* renderFullFrame(uint32_t fieldNumber) { return renderFrame(fieldNumber); }

Image* renderPreviewField(uint32_t fieldNumber) { return renderPreviewPicture(fieldNumber); }
