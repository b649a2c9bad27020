// Small steps that the editor, the render and the editor's playback all take.
#include "host/op.h"
#include "host/tx.h"
#include "lifecycle/host_facts.h"
#include "model/layers.h"
#include "montavo3.h"
#include "operator_log.h"
#include "render/render_state.h"

int32_t readHostPreviewSize() {
  Image* preview = opAllocImage(-1, -1, kImageYUVA, 4);
  if (!preview) {
    MO3_ERROR("the host gives no preview picture");
    return -1;
  }
  gModule.hostPreviewWidth = preview->width;
  gModule.hostPreviewHeight = static_cast<int16_t>(2 * preview->height);
  opFreeImage(preview);
  return 0;
}

int32_t openRenderBackgroundAnim() {
  gModule.renderBackgroundAnim = nullptr;
  if (gComposition.backgroundType != kBackgroundAnim) return 0;
  gModule.renderBackgroundAnim = txOpenAnim(&gComposition.backgroundAnimName, nullptr);
  if (gModule.renderBackgroundAnim) return 0;
  MO3_ERROR("cannot open the background animation");
  return -1;
}

void closeRenderBackgroundAnim() {
  if (!gModule.renderBackgroundAnim) return;
  txCloseAnim(gModule.renderBackgroundAnim, nullptr);
  gModule.renderBackgroundAnim = nullptr;
}

void releaseComposition() {
  freeAllLayers(&gComposition.layers);
  gComposition.currentLayer = nullptr;
  gComposition.currentKeyframe = nullptr;
}

void releaseBorderBrush() {
  if (!gRender.borderBrush) return;
  opFreeImage(gRender.borderBrush);
  gRender.borderBrush = nullptr;
}
