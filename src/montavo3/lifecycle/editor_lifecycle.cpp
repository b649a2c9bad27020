// Opening the editor and tearing it down again.
#include "editor/host_requests.h"
#include "editor/recovery.h"
#include "host/msgq.h"
#include "host/op.h"
#include "host/res.h"
#include "host/ug.h"
#include "host/ureq.h"
#include "lifecycle/host_facts.h"
#include "lifecycle/lifecycle.h"
#include "model/effect_length.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "operator_log.h"
#include "render/outline.h"
#include "requesters/option_requesters.h"
#include "settings/settings_file.h"

namespace {

constexpr int32_t kNoLengthString = 22;
constexpr int32_t kTooShortString = 26;

// The composition was saved for another effect length: ask how to adapt it.
void adaptToEffectLength(OperatorState* state) {
  // With 100 stored frames, an effect of 80 asks how to shorten, one of 120 how to lengthen, and
  // one of 100 asks nothing.
  Composition& c = state->composition;
  if (c.effectFrames < c.storedEffectFrames) {
    shortenEffect(state, c.storedEffectFrames, c.effectFrames, askShorterEffect(state));
    // The selection starts afresh at the first layer and its first key, so that it cannot point at
    // something shortenEffect dropped; without layers both are null.
    Layer* first = reinterpret_cast<Layer*>(lstFirst(&c.layers));
    c.currentLayer = first;
    c.currentKeyframe = first ? reinterpret_cast<Keyframe*>(lstFirst(&first->keyframes)) : nullptr;
  } else if (c.effectFrames > c.storedEffectFrames) {
    lengthenEffect(state, c.storedEffectFrames, c.effectFrames, askLongerEffect(state));
  }
}

}  // namespace

// Each failing step returns -1 at once and frees nothing here: what was loaded by then stays in
// state->editor, where closeEditor finds it.
int32_t openEditor(OperatorState* state, const OperatorContext* context) {
  Composition& c = state->composition;
  state->editor.editorView = 1;
  c.currentFrame = 0;
  state->editor.timeSliderHeld = 0;
  c.modified = 0;
  resetRememberedAnswers(state);
  state->render.borderBrush = nullptr;
  c.settingsPath[0] = 0;

  if (createOperatorDirs(state) != 0) return -1;

  // Cleared ahead of the loads, because closeEditor frees whichever of these is not null.
  state->editor.strings = nullptr;
  state->editor.images = nullptr;
  state->editor.queue = nullptr;
  emptyPictureCache(&state->editor.pictures);
  clearUndoHistories(state);
  c.editMode = 1;
  state->editor.zoomedOut = 0;
  c.storyboardUse = 0;
  setOverlayMetrics(&state->overlay, ugGetScreenWidth());

  state->editor.strings = resLoadStrings("montavo3");
  state->editor.images = resLoadImages("montavo3");
  state->editor.queue = msgQCreate(100, 44, 0);
  if (!state->editor.strings || !state->editor.images || !state->editor.queue) {
    MO3_ERROR("cannot load the editor's resources or create its queue");
    return -1;
  }
  if (context->lengthFields == 0) {
    showMessage(state, kNoLengthString);
    return -1;
  }
  if (readHostFacts(state, context, true) != 0) return -1;
  // Has to follow readHostFacts, which brings in the effect length; two frames are the shortest
  // accepted.
  if (c.effectFrames < 2) {
    showMessage(state, kTooShortString);
    return -1;
  }
  loadSettings(state);
  offerRecovery(state);
  // The result is ignored on purpose of flow: -1 only says that a source was replaced, and the
  // editor opens all the same.
  checkSources(state);
  adaptToEffectLength(state);

  // A selected key outside the frame starts the editor zoomed out. In a frame 720 wide, x = 719 is
  // still inside and x = 720 is not.
  const Keyframe* key = c.currentKeyframe;
  if (key && state->editor.zoomedOut == 0 &&
      (key->x < 0 || key->x >= c.frameWidth || key->y < 0 || key->y >= c.frameHeight))
    state->editor.zoomedOut = 1;
  return makeBorderBrush(state, state->editor.images);
}

// The queue, images and strings are set to null once freed, so a second call passes over them.
void closeEditor(OperatorState* state) {
  releaseComposition(state);
  clearUndoHistories(state);
  if (state->editor.queue) {
    msgQDelete(state->editor.queue);
    state->editor.queue = nullptr;
  }
  if (state->editor.images) {
    resFreeImages(state->editor.images);
    state->editor.images = nullptr;
  }
  if (state->editor.strings) {
    resFreeStrings(state->editor.strings);
    state->editor.strings = nullptr;
  }
  releaseBorderBrush(state);
  emptyPictureCache(&state->editor.pictures);
}
