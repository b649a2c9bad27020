// Tab 4 after a change: the layer's time range and path tools in the path view, and
// the current key's time, its neighbours' limits and its easing. In the time view
// only a key can be added, at the current frame.
#include "key_nodes.h"
#include "model/key_ops.h"
#include "montavo3.h"
#include "panel/gadget_state.h"
#include "panel/updaters.h"
#include "splpath.h"

namespace {

// The time view adds a key at the current frame when it lies strictly inside the
// layer's range, away from every timed key, on a path of more than one node.
bool canAddKeyAtFrame(const Composition& c, const Layer* layer) {
  return layer && lstCount(&layer->keyframes) > 1 && frameHasKey(layer, c.currentFrame) == 0 &&
         layer->startFrame < c.currentFrame && c.currentFrame < layer->endFrame;
}

void disableAll(const TabPageGadgets& g, UgPanel* page) {
  for (UgElementHandle h : {g.startFrameSlider, g.endFrameSlider, g.durationText, g.movePathButton,
                            g.pathToolsButton, g.pickLayerButton, g.clearPathButton, g.deleteKeyButton,
                            g.moveKeyButton, g.straightBox, g.keyFrameSlider, g.nextKeyText,
                            g.easeOutPopup, g.easeInPopup})
    enableIf(page, h, false);
  showText(page, g.durationText, u" ");
  showText(page, g.nextKeyText, u" ");
}

// The current key's frame slider: a timed key between others moves between its
// neighbours; the ends and path points only show their time.
void showKeyFrame(const OperatorState* state, const TabPageGadgets& g, UgPanel* page,
                  const Layer* layer, const Keyframe* key) {
  const SliderRange whole = effectFrameRange(state->composition.effectFrames);
  if (!isTimedKey(key)) {
    showSlider(page, g.keyFrameSlider, false, whole, pathPointFrame(layer, key));
    return;
  }
  if (key == firstKey(layer) || key == lastKey(layer)) {
    showSlider(page, g.keyFrameSlider, false, layer->startFrame, layer->endFrame, key->frame);
    return;
  }
  const Keyframe* prev = prevTimedKey(key);
  const Keyframe* next = nextTimedKey(key);
  showSlider(page, g.keyFrameSlider, true, prev ? prev->frame + 1 : whole.minimum,
             next ? next->frame - 1 : whole.maximum, key->frame);
}

// Frames from this key to the next timed key, counted as the tab shows them.
void showNextKey(const TabPageGadgets& g, UgPanel* page, const Layer* layer, const Keyframe* key) {
  const Keyframe* next = isTimedKey(key) && key != lastKey(layer) ? nextTimedKey(key) : nullptr;
  if (!next) {
    showText(page, g.nextKeyText, u" ");
    enableIf(page, g.nextKeyText, false);
    return;
  }
  int32_t frames = next->frame - key->frame + 1;
  if (next == lastKey(layer) && countTimedKeys(layer) > 2) frames -= 1;
  showTimeCode(page, g.nextKeyText, frames);
  enableIf(page, g.nextKeyText, true);
}

}  // namespace

void updateTimingTab(OperatorState* state) {
  if (!fullPanelShown(state)) return;
  const Composition& c = state->composition;
  const TabPageGadgets& g = state->editor.gadgets.page;
  UgPanel* page = state->editor.tabPage;
  const Layer* layer = c.currentLayer;
  const Keyframe* key = layer ? c.currentKeyframe : nullptr;
  if (!key || state->editor.editorView != 1) {
    disableAll(g, page);
    enableIf(page, g.addKeyButton, state->editor.editorView != 1 && canAddKeyAtFrame(c, layer));
    return;
  }
  showSlider(page, g.startFrameSlider, true, startFrameRange(c.effectFrames), layer->startFrame);
  showSlider(page, g.endFrameSlider, true, endFrameRange(c.effectFrames), layer->endFrame);
  showTimeCode(page, g.durationText, layer->endFrame - layer->startFrame + 1);
  for (UgElementHandle h : {g.durationText, g.movePathButton, g.pathToolsButton, g.clearPathButton,
                            g.addKeyButton, g.moveKeyButton})
    enableIf(page, h, true);
  enableIf(page, g.pickLayerButton, lstCount(&c.layers) != 1);
  enableIf(page, g.deleteKeyButton, !isTimedKey(key) || countTimedKeys(layer) > 1);

  const bool timed = isTimedKey(key);
  const bool last = key == lastKey(layer);
  const bool first = key == firstKey(layer);
  if (timed && !last) showCheck(page, g.straightBox, key->segmentType == 2 ? 1 : 0);
  enableIf(page, g.straightBox, timed && !last);
  showKeyFrame(state, g, page, layer, key);
  showNextKey(g, page, layer, key);
  if (timed && !last) showIndex(page, g.easeOutPopup, key->easeOut - 1);
  enableIf(page, g.easeOutPopup, timed && !last);
  if (timed && !first) showIndex(page, g.easeInPopup, key->easeIn - 1);
  enableIf(page, g.easeInPopup, timed && !first);
}
