// Opening the editor and tearing it down again.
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
#include "render/render_state.h"
#include "requesters/option_requesters.h"
#include "settings/settings_file.h"

namespace {

constexpr int32_t kTitleString = 10;
constexpr int32_t kNoLengthString = 22;
constexpr int32_t kTooShortString = 26;

void tellUser(int32_t textNumber) {
  UreqTextRecord record{};
  record.title = resGetString(gEditor.strings, kTitleString);
  record.text = resGetString(gEditor.strings, textNumber);
  record.flags = kUreqTextOneButton;
  ureqTextRequest(&record);
}

// The composition was saved for another effect length: ask how to adapt it.
void adaptToEffectLength() {
  Composition& c = gComposition;
  if (c.effectFrames < c.storedEffectFrames) {
    shortenEffect(c.storedEffectFrames, c.effectFrames, askShorterEffect());
    Layer* first = reinterpret_cast<Layer*>(lstFirst(&c.layers));
    c.currentLayer = first;
    c.currentKeyframe = first ? reinterpret_cast<Keyframe*>(lstFirst(&first->keyframes)) : nullptr;
  } else if (c.effectFrames > c.storedEffectFrames) {
    lengthenEffect(c.storedEffectFrames, c.effectFrames, askLongerEffect());
  }
}

}  // namespace

int32_t openEditor(const OperatorContext* context) {
  Composition& c = gComposition;
  gEditor.editorView = 1;
  c.currentFrame = 0;
  gEditor.timeSliderHeld = 0;
  c.modified = 0;
  resetRememberedAnswers();
  gRender.borderBrush = nullptr;
  c.settingsPath[0] = 0;

  if (createOperatorDirs() != 0) return -1;

  gEditor.strings = nullptr;
  gEditor.images = nullptr;
  gEditor.queue = nullptr;
  clearUndoHistories();
  c.editMode = 1;
  gEditor.zoomedOut = 0;
  c.storyboardUse = 0;
  setOverlayMetrics(ugGetScreenWidth());

  gEditor.strings = resLoadStrings("montavo3");
  gEditor.images = resLoadImages("montavo3");
  gEditor.queue = msgQCreate(100, 44, 0);
  if (!gEditor.strings || !gEditor.images || !gEditor.queue) {
    MO3_ERROR("cannot load the editor's resources or create its queue");
    return -1;
  }
  if (context->lengthFields == 0) {
    tellUser(kNoLengthString);
    return -1;
  }
  if (readHostFacts(context, true) != 0) return -1;
  if (c.effectFrames < 2) {
    tellUser(kTooShortString);
    return -1;
  }
  loadSettings();
  checkSources();
  adaptToEffectLength();

  const Keyframe* key = c.currentKeyframe;
  if (key && gEditor.zoomedOut == 0 &&
      (key->x < 0 || key->x >= c.frameWidth || key->y < 0 || key->y >= c.frameHeight))
    gEditor.zoomedOut = 1;
  return makeBorderBrush(gEditor.images);
}

void closeEditor() {
  releaseComposition();
  clearUndoHistories();
  if (gEditor.queue) {
    msgQDelete(gEditor.queue);
    gEditor.queue = nullptr;
  }
  if (gEditor.images) {
    resFreeImages(gEditor.images);
    gEditor.images = nullptr;
  }
  if (gEditor.strings) {
    resFreeStrings(gEditor.strings);
    gEditor.strings = nullptr;
  }
  releaseBorderBrush();
}
