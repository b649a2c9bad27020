// Preparing a render from the settings file and releasing it again.
#include <cstdlib>

#include "caption/text_size.h"
#include "host/op.h"
#include "host/res.h"
#include "host/tx.h"
#include "lifecycle/host_facts.h"
#include "lifecycle/lifecycle.h"
#include "model/effect_length.h"
#include "model/layer_paths.h"
#include "montavo3.h"
#include "operator_log.h"
#include "render/render_state.h"
#include "settings/settings_file.h"

namespace {

// The per-layer tables of a render: animation handles always, text sizes for a
// full-size render.
int32_t makeRenderTables(bool fullSize) {
  const int32_t count = lstCount(&gComposition.layers);
  gRender.animHandles = static_cast<TxAnim**>(std::calloc(static_cast<size_t>(count) + 1, sizeof(TxAnim*)));
  gRender.animHandleCount = count;
  if (!gRender.animHandles) {
    MO3_ERROR("no memory for the animation table");
    return -1;
  }
  if (!fullSize) return 0;
  gRender.textSizes = static_cast<int32_t*>(std::calloc(static_cast<size_t>(count) + 1, sizeof(int32_t)));
  gRender.textSizeCount = count;
  if (!gRender.textSizes) {
    MO3_ERROR("no memory for the text size table");
    return -1;
  }
  int32_t i = 0;
  for (ListNode* n = lstFirst(&gComposition.layers); n; n = lstNext(n), ++i) {
    Layer* layer = reinterpret_cast<Layer*>(n);
    if (layer->sourceType == kSourceText) gRender.textSizes[i] = textSizeForLayer(layer);
  }
  return 0;
}

}  // namespace

int32_t prepareRender(const OperatorContext* context) {
  Composition& c = gComposition;
  c.settingsPath[0] = 0;
  gRender.borderBrush = nullptr;
  gRender.images = resLoadImages("montavo3");
  if (!gRender.images) {
    MO3_ERROR("cannot load the image table");
    return -1;
  }
  if (readHostFacts(context, false) != 0) return -1;
  if (c.effectFrames < 2) return -1;
  loadSettings();
  checkSources();
  if (c.effectFrames < c.storedEffectFrames) shortenEffect(c.storedEffectFrames, c.effectFrames, 3);
  else if (c.effectFrames > c.storedEffectFrames) lengthenEffect(c.storedEffectFrames, c.effectFrames, 3);

  if (readHostPreviewSize() != 0) return -1;
  rebuildAllPaths();
  gRender.playbackMode = 1;
  if (makeRenderTables((context->flags & kFlagPreviewSize) == 0) != 0) return -1;

  if (openRenderBackgroundAnim() != 0) return -1;
  return makeBorderBrush(gRender.images);
}

void closeAnimTable() {
  for (int32_t i = 0; gRender.animHandles && i < gRender.animHandleCount; ++i)
    if (gRender.animHandles[i]) txCloseAnim(gRender.animHandles[i], nullptr);
  std::free(gRender.animHandles);
  gRender.animHandles = nullptr;
  gRender.animHandleCount = 0;
}

int32_t finishRender() {
  closeAnimTable();
  std::free(gRender.textSizes);
  gRender.textSizes = nullptr;
  gRender.textSizeCount = 0;
  closeRenderBackgroundAnim();
  releaseComposition();
  releaseBorderBrush();
  if (gRender.images) {
    resFreeImages(gRender.images);
    gRender.images = nullptr;
  }
  return 0;
}
