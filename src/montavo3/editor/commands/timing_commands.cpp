// The timing tab: the layer's time range, whole-path operations, the current key's
// time, its straight segment and its easing.
#include <algorithm>
#include <iterator>

#include "editor/change.h"
#include "editor/commands/commands.h"
#include "editor/commands/layer_edit.h"
#include "editor/commands/timing_keys.h"
#include "editor/loop_state.h"
#include "editor/select_key.h"
#include "editor/pointer_editing.h"
#include "host/res.h"
#include "host/ureq.h"
#include "key_nodes.h"
#include "model/key_ops.h"
#include "model/path_edits.h"
#include "montavo3.h"
#include "requesters/option_requesters.h"

namespace {

constexpr int32_t kStraightQuestion = 500;
constexpr int32_t kStraightTitle = 209;

enum PathTransform : int32_t {
  kMirrorLeftRight = 1,
  kMirrorTopBottom = 2,
  kMirrorBoth = 3,
  kReverseInTime = 4,
  kReverseInEffect = 5,
};

int32_t lastEffectFrame(const OperatorState* s) {
  return std::max<int32_t>(1, static_cast<int32_t>(s->composition.effectFrames) - 1);
}

void showTimeCode(UgPanel* page, UgElementHandle element, int32_t frames) {
  XChar text[kUgValueTextLength];
  ugSliderCallbackFramesTime(frames, text);
  ugChangeElement(page, element, kUgAttrText, reinterpret_cast<intptr_t>(text), 1);
}

// The range sliders and the duration follow the range while a slider moves it.
void showRange(OperatorState* s) {
  const Layer* l = s->composition.currentLayer;
  const TabPageGadgets& g = s->editor.gadgets.page;
  UgPanel* page = s->editor.tabPage;
  ugChangeElement(page, g.startFrameSlider, kUgAttrSliderValue, l->startFrame, 1);
  ugChangeElement(page, g.endFrameSlider, kUgAttrSliderValue, l->endFrame, 1);
  showTimeCode(page, g.durationText, l->endFrame - l->startFrame + 1);
}

// The start pushes the end ahead of it, and the end the start, so the range always
// holds two frames at least.
void storeStartFrame(OperatorState* s, int32_t v) {
  Layer* l = s->composition.currentLayer;
  l->startFrame = std::clamp(v, 0, lastEffectFrame(s) - 1);
  if (l->startFrame >= l->endFrame) l->endFrame = l->startFrame + 1;
  showRange(s);
}
void storeEndFrame(OperatorState* s, int32_t v) {
  Layer* l = s->composition.currentLayer;
  l->endFrame = std::clamp(v, 1, lastEffectFrame(s));
  if (l->startFrame >= l->endFrame) l->startFrame = l->endFrame - 1;
  showRange(s);
}

// A range slider: the slider protocol, with the partner frame restored on a cancel and
// the keys fitted to the new range when it is committed. The path keeps its tables for
// the old range until then.
void runRangeSlider(OperatorState* state, EditorLoop* loop, const UgMessage& message,
                    SliderStore store) {
  Layer* l = state->composition.currentLayer;
  const uint16_t event = message.gadget.event;
  const bool held = isSet(loop->sliderHeld);
  const int32_t start = l->startFrame, end = l->endFrame;
  if (event == kUgEventPressed) {
    loop->sliderStartFrame = start;
    loop->sliderEndFrame = end;
  }
  if (event == kUgEventCancelled && held) {
    l->startFrame = loop->sliderStartFrame;
    l->endFrame = loop->sliderEndFrame;
  }
  runSliderProtocol(state, loop, message, store);
  if (event == kUgEventCancelled) {
    showRange(state);
    return;
  }
  // Committed by a release after a press, or by a single step: the keys follow when
  // the range is not what it was before.
  const bool committed = event == kUgEventReleased || (event == kUgEventChanged && !held);
  const bool pressed = event == kUgEventReleased && held;
  const int32_t startBefore = pressed ? loop->sliderStartFrame : start;
  const int32_t endBefore = pressed ? loop->sliderEndFrame : end;
  if (!committed || (l->startFrame == startBefore && l->endFrame == endBefore)) return;
  trimKeysToRange(&state->composition, l);
  showViewChange(state, kRebuildCurrentPath);
  frameFromCurrentKey(state);
  showViewChange(state, kUpdatePanel | kRefreshPreview);
}

void runPathTools(OperatorState* state) {
  const int32_t transform = askPathTransform(state);
  Composition& c = state->composition;
  const int32_t frames = static_cast<int32_t>(c.effectFrames);
  bool changed = false;
  switch (transform) {
    case kMirrorLeftRight:
    case kMirrorTopBottom:
    case kMirrorBoth:
      editCurrentPath(state, kRebuildCurrentPath | kRefreshPreview, [&](Layer* l) {
        return mirrorPath(l, c.frameWidth, c.frameHeight, transform != kMirrorTopBottom,
                          transform != kMirrorLeftRight);
      });
      return;
    case kReverseInTime:
    case kReverseInEffect:
      changed = editCurrentPath(state, kRebuildCurrentPath, [&](Layer* l) {
        return reversePath(l, transform == kReverseInEffect, frames);
      });
      break;
    default:
      return;
  }
  if (!changed) return;
  frameFromCurrentKey(state);
  showViewChange(state, kUpdatePanel | kRefreshPreview);
}

void runClearPath(OperatorState* state) {
  Composition& c = state->composition;
  if (!editCurrentPath(state, kRebuildCurrentPath, [&](Layer* l) { return clearPath(&c, l); }))
    return;
  c.currentKeyframe = firstKey(c.currentLayer);
  c.currentFrame = c.currentKeyframe->frame;
  showViewChange(state, kUpdatePanel | kRefreshPreview);
}

// Straight to the next timed key: path points in between would bend the line, so the
// user is asked before they go. The snapshot comes first so that undo brings them back.
void runStraight(OperatorState* state, bool straight) {
  Composition& c = state->composition;
  Keyframe* key = c.currentKeyframe;
  Keyframe* next = key ? nextTimedKey(key) : nullptr;
  if (!key) return;
  const uint32_t steps = kRebuildCurrentPath | kUpdatePanel | kRefreshPreview;
  if (!straight || !next || !pathPointBetween(key, next)) {
    editCurrentLayer(state, steps, [&](Layer*, Keyframe* k) { k->segmentType = straight ? 2 : 1; });
    return;
  }
  UreqTextRecord record{};
  record.title = resGetString(state->editor.strings, kStraightTitle);
  record.text = resGetString(state->editor.strings, kStraightQuestion);
  record.flags = kUreqTextTwoButtons | kUreqTextQuestion;
  if (ureqTextRequest(&record) != 0 || record.answer != 1) {
    showStoredValues(state);  // the box goes back to the stored segment
    return;
  }
  editCurrentPath(state, steps, [&](Layer* l) {
    removePathPointsBetween(&c, l, key, next);
    key->segmentType = 2;
    return true;
  });
}

// Frames from this key to the next timed key as the tab shows them: both keys counted,
// but the last key's frame only when the layer has no more than two timed keys.
int32_t framesToNextKey(const Layer* layer, const Keyframe* key) {
  const Keyframe* next = nextTimedKey(key);
  if (!next) return 0;
  const bool last = &next->link == lstLast(&layer->keyframes);
  return next->frame - key->frame + 1 - (last && countTimedKeys(layer) > 2 ? 1 : 0);
}

// The current timed key's frame stays strictly between its neighbours' frames.
void storeKeyFrame(OperatorState* s, int32_t v) {
  Layer* l = s->composition.currentLayer;
  Keyframe* key = s->composition.currentKeyframe;
  const Keyframe* prev = prevTimedKey(key);
  const Keyframe* next = nextTimedKey(key);
  if (!isTimedKey(key) || !prev || !next) return;
  key->frame = std::clamp(v, prev->frame + 1, next->frame - 1);
  showTimeCode(s->editor.tabPage, s->editor.gadgets.page.nextKeyText, framesToNextKey(l, key));
}

void runKeyFrameSlider(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  Keyframe* key = state->composition.currentKeyframe;
  const int32_t frame = key->frame;
  const bool held = isSet(loop->sliderHeld);
  const uint16_t event = message.gadget.event;
  runSliderProtocol(state, loop, message, storeKeyFrame);
  const bool moved = key->frame != frame;
  if (event != kUgEventReleased && event != kUgEventCancelled &&
      (event != kUgEventChanged || held || !moved))
    return;
  showViewChange(state, kRebuildCurrentPath);
  state->composition.currentFrame = key->frame;
  showViewChange(state, kUpdatePanel | kRefreshPreview);
}

}  // namespace

bool runTimingCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  const TabPageGadgets& g = state->editor.gadgets.page;
  const UgElementHandle element = message.gadget.element;
  if (element == 0) return false;
  const UgElementHandle handled[] = {
      g.startFrameSlider, g.endFrameSlider, g.movePathButton, g.pathToolsButton,
      g.pickLayerButton,  g.clearPathButton, g.addKeyButton,  g.deleteKeyButton,
      g.moveKeyButton,    g.straightBox,    g.keyFrameSlider, g.easeOutPopup,
      g.easeInPopup};
  if (std::find(std::begin(handled), std::end(handled), element) == std::end(handled)) return false;
  Composition& c = state->composition;
  if (!c.currentLayer || !c.currentKeyframe) return true;
  const int32_t value = message.gadget.value;
  const uint32_t easeSteps = kRebuildCurrentPath | kRefreshPreview;

  if (element == g.startFrameSlider)
    runRangeSlider(state, loop, message, storeStartFrame);
  else if (element == g.endFrameSlider)
    runRangeSlider(state, loop, message, storeEndFrame);
  else if (element == g.movePathButton)
    beginDrag(state, loop, DragMode::movePath, 1);
  else if (element == g.pathToolsButton)
    runPathTools(state);
  else if (element == g.pickLayerButton)
    beginDrag(state, loop, DragMode::pickLayer, 1);
  else if (element == g.clearPathButton)
    runClearPath(state);
  else if (element == g.addKeyButton)
    addKeyCommand(state);
  else if (element == g.deleteKeyButton)
    deleteKeyCommand(state);
  else if (element == g.moveKeyButton)
    beginDrag(state, loop, DragMode::moveKey, 1);
  else if (element == g.straightBox)
    runStraight(state, value == 1);
  else if (element == g.keyFrameSlider)
    runKeyFrameSlider(state, loop, message);
  else if (element == g.easeOutPopup)
    editCurrentLayer(state, easeSteps,
                     [&](Layer*, Keyframe* k) { k->easeOut = std::clamp(value + 1, 1, 4); });
  else if (element == g.easeInPopup)
    editCurrentLayer(state, easeSteps,
                     [&](Layer*, Keyframe* k) { k->easeIn = std::clamp(value + 1, 1, 4); });
  return true;
}
