// The main panel's commands around the tab page: resetting the page, moving through
// layers and keys, the layers' order, playing the effect, undo and redo, the time
// slider and its frame steps, and saving at once.

#include "editor/change.h"
#include "editor/commands/command_steps.h"
#include "editor/commands/commands.h"
#include "editor/host_requests.h"
#include "editor/loop_state.h"
#include "editor/keep_in_frame.h"
#include "editor/select_key.h"
#include "host/op.h"
#include "key_nodes.h"
#include "lifecycle/lifecycle.h"
#include "model/key_ops.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "panel/editor_panel.h"
#include "panel/updaters.h"
#include "preview/preview.h"
#include "settings/settings_file.h"

namespace {

constexpr int32_t kSaveFailedString = 1302;

// The page of the current tab back to its starting values; the other pages have none.
void resetTab(OperatorState* state) {
  Composition& c = state->composition;
  Layer* layer = c.currentLayer;
  Keyframe* key = c.currentKeyframe;
  if (!layer || !key) return;
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  switch (c.editMode) {
    case 3:
      if (layer->borderOn == 0 && layer->shadowOn == 0 && layer->maskOn == 0 &&
          layer->softEdge == 0 && layer->shadowBlur == 0)
        break;
      layer->borderOn = layer->shadowOn = layer->maskOn = layer->softEdge = layer->shadowBlur = 0;
      commitChange(state, &change, kUpdatePanel | kRefreshPreview);
      return;
    case 4: {
      const int32_t last = static_cast<int32_t>(c.effectFrames) - 1;
      if (layer->startFrame == 0 && layer->endFrame == last) break;
      layer->startFrame = 0;
      layer->endFrame = last;
      trimKeysToRange(&c, layer);
      // A path point's time comes from the rebuilt path.
      rebuildLayerPath(state, layer);
      frameFromCurrentKey(state);
      commitChange(state, &change, kUpdatePanel | kRefreshPreview);
      return;
    }
    case 5:
      if (key->angle == 0.0 && key->extraTurns == 0) break;
      key->angle = 0.0;
      key->extraTurns = 0;
      commitChange(state, &change, kUpdatePanel | kRefreshPreview);
      return;
    default:
      break;
  }
  cancelChange(state, &change);
}

// After a new selection: the zoom that keeps the key visible, the panel, the preview.
void showSelection(OperatorState* state) {
  keepKeyInFrame(state);
  showFrameOnTimeSlider(state);
  showViewChange(state, kUpdatePanel | kRefreshPreview);
}

void selectLayer(OperatorState* state, ListNode* node) {
  if (!node) return;
  Layer* layer = asLayer(node);
  selectNode(state, layer, firstKey(layer));
  showSelection(state);
}

void selectKey(OperatorState* state, ListNode* node) {
  if (!node) return;
  selectNode(state, state->composition.currentLayer, asKey(node));
  showSelection(state);
}

// Moves the current layer to a new place in the list (a node to insert it after, or
// the head). Order decides what covers what, so it is an edit like any other.
void moveLayer(OperatorState* state, ListNode* after, bool moves) {
  Composition& c = state->composition;
  if (!c.currentLayer || !moves) return;
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  lstRemove(&c.layers, &c.currentLayer->link);
  lstInsert(&c.layers, after, &c.currentLayer->link);
  commitChange(state, &change, kUpdatePanel | kRefreshPreview);
}

void moveCurrentLayer(OperatorState* state, UgElementHandle element) {
  const MainPanelGadgets& g = state->editor.gadgets.main;
  Composition& c = state->composition;
  if (!c.currentLayer) return;
  ListNode* self = &c.currentLayer->link;
  ListNode* prev = lstPrev(self);
  ListNode* next = lstNext(self);
  if (element == g.layerToFrontButton) moveLayer(state, nullptr, prev != nullptr);
  else if (element == g.layerUpButton) moveLayer(state, prev ? lstPrev(prev) : nullptr, prev != nullptr);
  else if (element == g.layerDownButton) moveLayer(state, next, next != nullptr);
  else moveLayer(state, lstLast(&c.layers), next != nullptr);
}

// The host plays the effect through the render actions, which take animations from
// the handle table opened here; mode 1 outlines every layer but the current one, 2 all.
void play(OperatorState* state, int32_t mode) {
  state->render.playbackMode = mode;
  if (!openAnimTable(state)) return;
  opPreview(0);
  closeAnimTable(state);
  refreshPreview(state);
}

// Undo and redo put the present state on the other history, then bring back the
// newest snapshot of theirs; the panel is built again, as the tab may have changed.
void stepHistory(OperatorState* state, EditorLoop* loop, bool undo) {
  ListHeader& from = undo ? state->undo.undoHistory : state->undo.redoHistory;
  if (!lstLast(&from)) return;
  if ((undo ? pushRedo(state) : pushUndo(state)) != 0) return;
  if ((undo ? restoreUndo(state) : restoreRedo(state)) != 0) {
    // The composition stayed as it was: the state just pushed is no step.
    if (undo) dropNewestRedo(state);
    else dropNewestUndo(state);
    return;
  }
  Composition& c = state->composition;
  c.modified = 1;
  buildEditorPanel(state, &loop->request, loop->panelAtBottom, state->editor.panelCollapsed, c.editMode);
  refreshPreview(state);
}

// A new current frame from the time slider (or a frame step): the key at that frame
// becomes current.
void showFrame(OperatorState* state, int32_t frame) {
  Composition& c = state->composition;
  const int32_t last = static_cast<int32_t>(c.effectFrames) - 1;
  c.currentFrame = frame < 0 ? 0 : (frame > last ? last : frame);
  if (selectKeyAtFrame(state)) updateLayerNavigation(state);
  updateCurrentTab(state);
}

void timeSlider(OperatorState* state, const UgMessage& message) {
  if (message.gadget.event == kUgEventPressed) {
    updateCurrentTab(state);
    state->editor.timeSliderHeld = 1;
    refreshPreview(state);
    return;
  }
  showFrame(state, message.gadget.value);
  if (message.gadget.event == kUgEventReleased || message.gadget.event == kUgEventCancelled)
    state->editor.timeSliderHeld = 0;
  refreshPreview(state);
}

void stepFrame(OperatorState* state, int32_t step) {
  Composition& c = state->composition;
  const int32_t frame = c.currentFrame + step;
  if (frame < 0 || frame > static_cast<int32_t>(c.effectFrames) - 1) return;
  showFrame(state, frame);
  showFrameOnTimeSlider(state);
  refreshPreview(state);
}

}  // namespace

bool runNavigationCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  const MainPanelGadgets& g = state->editor.gadgets.main;
  const UgElementHandle element = message.gadget.element;
  if (element == kUgNoElement) return false;
  Composition& c = state->composition;
  Layer* layer = c.currentLayer;
  Keyframe* key = c.currentKeyframe;
  ListNode* layerNode = layer ? &layer->link : nullptr;
  ListNode* keyNode = key ? &key->link : nullptr;

  if (element == g.resetTabButton) {
    resetTab(state);
  } else if (element == g.firstLayerButton) {
    selectLayer(state, lstFirst(&c.layers));
  } else if (element == g.prevLayerButton) {
    selectLayer(state, layerNode ? lstPrev(layerNode) : nullptr);
  } else if (element == g.nextLayerButton) {
    selectLayer(state, layerNode ? lstNext(layerNode) : nullptr);
  } else if (element == g.lastLayerButton) {
    selectLayer(state, lstLast(&c.layers));
  } else if (element == g.layerToFrontButton || element == g.layerUpButton ||
             element == g.layerDownButton || element == g.layerToBackButton) {
    moveCurrentLayer(state, element);
  } else if (element == g.firstKeyButton) {
    selectKey(state, layer ? lstFirst(&layer->keyframes) : nullptr);
  } else if (element == g.prevKeyButton) {
    selectKey(state, keyNode ? lstPrev(keyNode) : nullptr);
  } else if (element == g.nextKeyButton) {
    selectKey(state, keyNode ? lstNext(keyNode) : nullptr);
  } else if (element == g.lastKeyButton) {
    selectKey(state, layer ? lstLast(&layer->keyframes) : nullptr);
  } else if (element == g.playButton) {
    play(state, 1);
  } else if (element == g.playAllButton) {
    play(state, 2);
  } else if (element == g.undoButton) {
    stepHistory(state, loop, true);
  } else if (element == g.redoButton) {
    stepHistory(state, loop, false);
  } else if (element == g.fastPreviewBox) {
    c.fastPreview = boxState(message);
  } else if (element == g.timeSlider) {
    timeSlider(state, message);
  } else if (element == g.frameBackButton) {
    stepFrame(state, -1);
  } else if (element == g.frameForwardButton) {
    stepFrame(state, 1);
  } else if (element == g.saveButton) {
    if (saveSettings(state) != 0) showMessage(state, kSaveFailedString);
  } else {
    return false;
  }
  return true;
}
