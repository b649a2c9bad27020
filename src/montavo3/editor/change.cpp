#include "editor/change.h"

#include "editor/loop_state.h"
#include "editor/recovery.h"
#include "host/op.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "panel/updaters.h"
#include "preview/preview.h"

namespace {

// Paths first, then the updaters, the preview last: each step reads what the one
// before it left.
void runSteps(OperatorState* state, uint32_t steps) {
  if ((steps & kRebuildAllPaths) != 0) rebuildAllPaths(state);
  else if ((steps & kRebuildCurrentPath) != 0 && state->composition.currentLayer)
    rebuildLayerPath(state, state->composition.currentLayer);
  if ((steps & kUpdatePanel) != 0) {
    updateLayerNavigation(state);
    updateCurrentTab(state);
  }
  if ((steps & kRefreshPreview) != 0) refreshPreview(state);
}

void freeDragUnderlay(EditorState* editor) {
  if (!editor->dragUnderlay) return;
  opFreeImage(editor->dragUnderlay);
  editor->dragUnderlay = nullptr;
}

// What a slider change leaves behind: the undo step and modified when the value
// changed anything, nothing at all when it did not.
void settleSliderChange(OperatorState* state, PendingChange* change) {
  if (snapshotMatches(state, change->snapshot)) {
    cancelChange(state, change);
    refreshPreview(state);
  } else {
    commitChange(state, change, kUpdatePanel | kRefreshPreview);
  }
}

// A value set without holding the knob (a click on the track or an arrow): a change
// of its own, compared with the composition rather than with an earlier slider value,
// which may belong to another slider or predate an undo.
void storeClickedValue(OperatorState* state, EditorLoop* loop, int32_t value, SliderStore store) {
  PendingChange change;
  if (beginChange(state, &change) != 0) {
    updateCurrentTab(state);  // the gadget goes back to the value the model kept
    return;
  }
  store(state, value);
  loop->sliderValue = value;
  settleSliderChange(state, &change);
}

// The current layer on a fresh copy of the underlay, or the whole preview when no
// underlay could be composed.
void redrawHeldSlider(OperatorState* state, int32_t rotating) {
  Image* underlay = state->editor.dragUnderlay;
  Image* copy = underlay ? opCloneImage(underlay, 0) : nullptr;
  if (copy) redrawDraggedLayer(state, copy, rotating);
  else refreshPreview(state);
}

}  // namespace

int32_t beginChange(OperatorState* state, PendingChange* change) {
  change->snapshot = takeUndoSnapshot(state);
  return change->snapshot ? 0 : -1;
}

void commitChange(OperatorState* state, PendingChange* change, uint32_t steps) {
  pushTakenUndo(state, change->snapshot);
  // A new edit starts a new branch of the history: what was undone cannot come back.
  clearRedoHistory(state);
  change->snapshot = nullptr;
  state->composition.modified = 1;
  runSteps(state, steps);
  noteCommittedChange(state);
}

void cancelChange(OperatorState*, PendingChange* change) {
  freeUndoSnapshot(change->snapshot);
  change->snapshot = nullptr;
}

void showViewChange(OperatorState* state, uint32_t steps) { runSteps(state, steps); }

void runSliderProtocol(OperatorState* state, EditorLoop* loop, const UgMessage& message,
                       SliderStore store) {
  const int32_t value = message.gadget.value;
  // The angle slider turns the layer: a boxed layer is outlined turned while it moves.
  const int32_t rotating = message.gadget.element == state->editor.gadgets.page.angleSlider ? 1 : 0;
  // The tile scale changes only the background, which is shown alone while it is held.
  const bool backgroundOnly = message.gadget.element == state->editor.gadgets.page.tileScaleSlider;
  PendingChange* held = &loop->sliderChange;
  switch (message.gadget.event) {
    case kUgEventPressed:
      // A press the toolkit never released ends here as a release would.
      if (isSet(loop->sliderHeld) && held->snapshot) settleSliderChange(state, held);
      loop->sliderHeld = 1;
      freeDragUnderlay(&state->editor);
      // Without a snapshot the slider is refused until it is let go: nothing is stored.
      if (beginChange(state, held) != 0) return;
      store(state, value);
      loop->sliderValue = value;
      if (backgroundOnly) {
        refreshBackgroundPreview(state);
        return;
      }
      state->editor.dragUnderlay = composeDragUnderlay(state);
      if (state->editor.dragUnderlay)
        redrawDraggedLayer(state, opCloneImage(state->editor.dragUnderlay, 0), rotating);
      return;
    case kUgEventChanged:
      if (!isSet(loop->sliderHeld)) {
        storeClickedValue(state, loop, value, store);
        return;
      }
      if (!held->snapshot) return;
      store(state, value);
      loop->sliderValue = value;
      if (backgroundOnly) refreshBackgroundPreview(state);
      else redrawHeldSlider(state, rotating);
      return;
    case kUgEventReleased:
      if (!isSet(loop->sliderHeld)) {
        storeClickedValue(state, loop, value, store);
        return;
      }
      loop->sliderHeld = 0;
      freeDragUnderlay(&state->editor);
      if (!held->snapshot) {
        updateCurrentTab(state);
        refreshPreview(state);
        return;
      }
      store(state, value);
      loop->sliderValue = value;
      settleSliderChange(state, held);
      return;
    case kUgEventCancelled:
      loop->sliderHeld = 0;
      // The value from before the press goes back; only this slider's snapshot goes.
      if (held->snapshot) {
        cancelChange(state, held);
        store(state, value);
        loop->sliderValue = value;
      } else {
        updateCurrentTab(state);
      }
      freeDragUnderlay(&state->editor);
      refreshPreview(state);
      return;
    default:
      return;
  }
}
