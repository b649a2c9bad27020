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
#include "render/kept_frame.h"
#include "settings/settings_file.h"

namespace {

// The per-layer tables of a render: animation handles always, text sizes for a
// full-size render.
int32_t makeRenderTables(OperatorState* state, bool fullSize) {
  if (!openAnimTable(state)) return -1;
  if (!fullSize) return 0;
  const int32_t count = lstCount(&state->composition.layers);
  // The extra entry keeps the request above zero bytes when there are no layers, so a null result
  // can only mean that memory ran out. Entries start at 0 and stay so for layers that are not
  // text.
  state->render.textSizes = static_cast<int32_t*>(std::calloc(static_cast<size_t>(count) + 1,
                                                  sizeof(int32_t)));
  state->render.textSizeCount = count;
  if (!state->render.textSizes) {
    MO3_ERROR("no memory for the text size table");
    return -1;
  }
  int32_t i = 0;
  // The index advances for every layer, text or not, so an entry's place is its layer's position
  // in the list.
  for (ListNode* n = lstFirst(&state->composition.layers); n; n = lstNext(n), ++i) {
    Layer* layer = reinterpret_cast<Layer*>(n);
    if (layer->sourceType == kSourceText) state->render.textSizes[i] = textSizeForLayer(layer);
  }
  return 0;
}

}  // namespace

// Stops at the first failing step and leaves what it has acquired so far in the state, where
// finishRender finds and releases it.
int32_t prepareRender(OperatorState* state, const OperatorContext* context) {
  Composition& c = state->composition;
  c.settingsPath[0] = 0;
  releaseKeptFrame(state);
  state->render.borderBrush = nullptr;
  state->render.images = resLoadImages("montavo3");
  if (!state->render.images) {
    MO3_ERROR("cannot load the image table");
    return -1;
  }
  if (readHostFacts(state, context, false) != 0) return -1;
  if (c.effectFrames < 2) return -1;
  loadSettings(state);
  // The result is ignored on purpose: -1 means a lost source was replaced, and the render goes on
  // with the substitute.
  checkSources(state);
  // With 100 stored frames and 80 now, the effect is shortened from 100 to 80; equal lengths leave
  // it alone.
  if (c.effectFrames < c.storedEffectFrames)
    shortenEffect(state, c.storedEffectFrames, c.effectFrames, 3);
  else if (c.effectFrames > c.storedEffectFrames)
    lengthenEffect(state, c.storedEffectFrames, c.effectFrames, 3);

  if (readHostPreviewSize(state) != 0) return -1;
  // Paths follow the source check and the length change, since both can alter the keys.
  rebuildAllPaths(state);
  state->render.playbackMode = 1;
  // The tables are sized by the layer count, so the settings must be loaded by now. A preview-size
  // render goes without text sizes.
  if (makeRenderTables(state, (context->flags & kFlagPreviewSize) == 0) != 0) return -1;

  if (openRenderBackgroundAnim(state) != 0) return -1;
  return makeBorderBrush(state, state->render.images);
}

bool openAnimTable(OperatorState* state) {
  const int32_t count = lstCount(&state->composition.layers);
  state->render.animHandles =
      static_cast<TxAnim**>(std::calloc(static_cast<size_t>(count) + 1, sizeof(TxAnim*)));
  if (!state->render.animHandles) {
    MO3_ERROR("no memory for the animation table");
    return false;
  }
  state->render.animHandleCount = count;
  return true;
}

void closeAnimTable(OperatorState* state) {
  // A missing table ends the loop at once, and layers whose animation was never opened hold null
  // and are skipped.
  for (int32_t i = 0; state->render.animHandles && i < state->render.animHandleCount; ++i)
    if (state->render.animHandles[i]) txCloseAnim(state->render.animHandles[i], nullptr);
  std::free(state->render.animHandles);
  state->render.animHandles = nullptr;
  state->render.animHandleCount = 0;
}

// Also runs from resetOperatorState, so it must cope with a render that was partly prepared or
// already released: pointers are cleared once freed.
int32_t finishRender(OperatorState* state) {
  releaseKeptFrame(state);
  closeAnimTable(state);
  std::free(state->render.textSizes);
  state->render.textSizes = nullptr;
  state->render.textSizeCount = 0;
  closeRenderBackgroundAnim(state);
  releaseComposition(state);
  releaseBorderBrush(state);
  if (state->render.images) {
    resFreeImages(state->render.images);
    state->render.images = nullptr;
  }
  return 0;
}
