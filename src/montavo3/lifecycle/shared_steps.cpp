// Small steps that the editor, the render and the editor's playback all take.
#include "host/op.h"
#include "host/tx.h"
#include "lifecycle/host_facts.h"
#include "model/layers.h"
#include "montavo3.h"
#include "operator_log.h"

// Learns the preview size by allocating a picture with -1 for both sides, which leaves the size to
// the host, and reading it back. The height is stored doubled: a picture 288 rows high gives 576.
int32_t readHostPreviewSize(OperatorState* state) {
  Image* preview = opAllocImage(-1, -1, kImageYUVA, 4);
  if (!preview) {
    MO3_ERROR("the host gives no preview picture");
    return -1;
  }
  state->module.hostPreviewWidth = preview->width;
  state->module.hostPreviewHeight = static_cast<int16_t>(2 * preview->height);
  opFreeImage(preview);
  return 0;
}

// A null handle with a result of 0 means that the background is no animation; only a failed open
// gives -1.
int32_t openRenderBackgroundAnim(OperatorState* state) {
  state->module.renderBackgroundAnim = nullptr;
  if (state->composition.backgroundType != kBackgroundAnim) return 0;
  state->module.renderBackgroundAnim = txOpenAnim(&state->composition.backgroundAnimName, nullptr);
  if (state->module.renderBackgroundAnim) return 0;
  MO3_ERROR("cannot open the background animation");
  return -1;
}

void closeRenderBackgroundAnim(OperatorState* state) {
  if (!state->module.renderBackgroundAnim) return;
  txCloseAnim(state->module.renderBackgroundAnim, nullptr);
  state->module.renderBackgroundAnim = nullptr;
}

// The current layer and keyframe may point into the list just freed, so they are cleared with it.
void releaseComposition(OperatorState* state) {
  freeAllLayers(&state->composition.layers);
  state->composition.currentLayer = nullptr;
  state->composition.currentKeyframe = nullptr;
}

void releaseBorderBrush(OperatorState* state) {
  if (!state->render.borderBrush) return;
  opFreeImage(state->render.borderBrush);
  state->render.borderBrush = nullptr;
}
