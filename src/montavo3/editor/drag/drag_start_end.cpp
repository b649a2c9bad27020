// The parts every drag mode shares: the snapshot, the hidden control panel, the
// virtual pointer re-centred after every motion, the frozen source and the underlay,
// and the end of a drag by commit or cancel.
#include "editor/change.h"
#include "editor/drag/drag_steps.h"
#include "editor/loop_state.h"
#include "editor/pointer_editing.h"
#include "host/op.h"
#include "host/ug.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "operator_log.h"
#include "panel/aux_panels.h"
#include "panel/editor_panel.h"
#include "preview/preview.h"
#include "sources/layer_source.h"
#include "splpath.h"

namespace {

// Null for no drag and for a layer pick, which has no steps of its own; the callers that can meet
// these modes test for it.
const DragModeSteps* stepsOf(DragMode mode) {
  switch (mode) {
    case DragMode::panBackground: return &kPanBackgroundSteps;
    case DragMode::moveKey: return &kMoveKeySteps;
    case DragMode::movePath: return &kMovePathSteps;
    case DragMode::sizeKey: return &kSizeKeySteps;
    case DragMode::rotateKey: return &kRotateKeySteps;
    default: return nullptr;
  }
}

// Starting each motion from the middle keeps the pointer off the screen edges, where a long drag
// would stop.
void centrePointer() { ugMoveVirtualPointer(ugGetScreenWidth() / 2, ugGetScreenHeight() / 2); }

// The pointers are cleared so that a second call frees nothing and redrawOnUnderlay sees that
// there is no underlay.
void freeDragPictures(OperatorState* state) {
  EditorState& e = state->editor;
  if (e.dragUnderlay) opFreeImage(e.dragUnderlay);
  if (e.dragSourcePicture) opFreeImage(e.dragSourcePicture);
  e.dragUnderlay = nullptr;
  e.dragSourcePicture = nullptr;
}

// The dragged layer's source, fetched once. Colour areas and texts have none, nor a
// layer whose picture the path view hides; any other layer must get one.
bool freezeSource(OperatorState* state) {
  const Layer* layer = state->composition.currentLayer;
  state->editor.dragSourcePicture = layerStillSource(state, layer);
  if (state->editor.dragSourcePicture) return true;
  const bool hasPicture = layer->sourceType == kSourceClip || layer->sourceType == kSourceStill ||
                          layer->sourceType == kSourceAnim;
  const bool shown = state->editor.editorView != kPathView || isSet(layer->showPicture);
  if (!hasPicture || !shown) return true;
  MO3_ERROR("the drag ends: the dragged layer's picture cannot be had");
  return false;
}

// The first pictures of a drag; false when the drag must end at once.
bool firstPictures(OperatorState* state, EditorLoop* loop, const DragModeSteps& steps) {
  // Panning can start without a layer or a key, so it returns before the steps below that use
  // them.
  if (loop->drag.mode == DragMode::panBackground) {
    refreshBackgroundPreview(state);
    return true;
  }
  if (steps.frozenSource && !freezeSource(state)) return false;
  // The underlay has to exist before redrawOnUnderlay, which draws nothing without one.
  if (!composeUnderlay(state)) return false;
  if (steps.valueKind != 0)
    openValuePanel(state, &loop->request, loop->panelAtBottom, steps.valueKind,
                   state->composition.currentLayer, state->composition.currentKeyframe);
  redrawOnUnderlay(state, steps.rotating ? 1 : 0);
  return true;
}

// The pointer after a drag: at the handle that started it, else where it was before.
void putPointerBack(OperatorState* state, const DragSession& drag, const DragModeSteps* steps) {
  // A drag started by a button returns to its home position even when its mode has a handle, so
  // the pointer lands where the user clicked.
  HandleRect* handle = steps && steps->handle && drag.startedByButton != 1 ? steps->handle(state)
                                                                           : nullptr;
  if (!handle || handle->left == kEmptyHandle) {
    ugMoveVirtualPointer(drag.homeX, drag.homeY);
    return;
  }
  const EditorState& e = state->editor;
  // The middle of the handle in preview coordinates, moved to the screen: left 100, right 120 and
  // a preview at 300 give 410. Zoomed out, an inset of 50 makes it 460.
  int32_t x = handle->left + (handle->right - handle->left) / 2 + e.previewScreenX;
  int32_t y = handle->top + (handle->bottom - handle->top) / 2 + e.previewScreenY;
  if (isSet(e.zoomedOut)) {
    x += state->previewGeometry.insetX;
    y += state->previewGeometry.insetY;
  }
  ugMoveVirtualPointer(x, y);
}

// The end of a drag once the model holds its outcome: pictures and panels back as
// they were, the preview refreshed, the pointer released.
void endDrag(OperatorState* state, EditorLoop* loop, bool committed) {
  DragSession& drag = loop->drag;
  const DragModeSteps* steps = stepsOf(drag.mode);
  const DragMode mode = drag.mode;
  // The steps and the mode are read before this line clears the mode, since the rest of the
  // function still depends on which drag has ended.
  drag.mode = DragMode::none;
  freeDragPictures(state);
  closeAuxPanels(state);
  Composition& c = state->composition;
  // Only a cancelled key or path move takes back a zoom that the drag itself forced; a commit
  // keeps it. The paths depend on the zoom, so all of them are rebuilt when it changes.
  if (!committed && (mode == DragMode::moveKey || mode == DragMode::movePath) &&
      isSet(drag.zoomForced) && state->editor.zoomedOut != drag.zoomAtStart) {
    state->editor.zoomedOut = drag.zoomAtStart;
    rebuildAllPaths(state);
  }
  if (steps && steps->keyPath && c.currentLayer) rebuildLayerPath(state, c.currentLayer);
  // A moved path point has no time of its own, so the current frame is worked out again, after the
  // rebuild above has brought the path up to date.
  if (committed && mode == DragMode::moveKey && state->editor.editorView == kTimeView &&
      c.currentKeyframe && !isTimedKey(c.currentKeyframe))
    c.currentFrame = pathPointFrame(c.currentLayer, c.currentKeyframe);
  refreshPreview(state);
  buildEditorPanel(state, &loop->request, loop->panelAtBottom, state->editor.panelCollapsed,
                   c.editMode);
  putPointerBack(state, drag, steps);
  ugVirtualPointerOff(0);
}

bool needsKey(DragMode mode) { return mode != DragMode::panBackground; }

// The value text and the picture of one step reach the screen together.
void showStep(OperatorState* state, EditorLoop* loop, const DragModeSteps& steps) {
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  steps.show(state, loop);
  ugEnableRefresh(monitor);
}

}  // namespace

// Replaces any earlier underlay. On failure the pointer is left null, and a caller starting a drag
// must end it.
bool composeUnderlay(OperatorState* state) {
  EditorState& e = state->editor;
  if (e.dragUnderlay) opFreeImage(e.dragUnderlay);
  e.dragUnderlay = composeDragUnderlay(state);
  if (e.dragUnderlay) return true;
  MO3_ERROR("the drag ends: its underlay cannot be composed");
  return false;
}

// Each step draws on a fresh clone, so the underlay itself stays unchanged for the next step.
void redrawOnUnderlay(OperatorState* state, int32_t rotating) {
  if (!state->editor.dragUnderlay) return;
  Image* copy = opCloneImage(state->editor.dragUnderlay, 0);
  if (!copy) {
    MO3_ERROR("no memory for a copy of the drag's underlay");
    return;
  }
  redrawDraggedLayer(state, copy, rotating);
}

void beginDrag(OperatorState* state, EditorLoop* loop, DragMode mode, int32_t byButton) {
  DragSession& drag = loop->drag;
  const Composition& c = state->composition;
  if (drag.mode != DragMode::none || mode == DragMode::none) return;
  if (needsKey(mode) && (!c.currentLayer || !c.currentKeyframe)) return;
  if (mode == DragMode::pickLayer) {
    beginPickLayer(state, loop);
    return;
  }
  const DragModeSteps& steps = *stepsOf(mode);
  // The snapshot and the saved values come before anything on the screen changes: if either fails,
  // the function returns with the panel still up and no drag active.
  if (beginChange(state, &drag.change) != 0) return;
  if (!steps.save(state, &drag)) {
    cancelChange(state, &drag.change);
    return;
  }
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  removeEditorPanel(state);
  // The mode must be set before firstPictures, which reads it, and before cancelDrag, which does
  // nothing while no drag is active.
  drag.mode = mode;
  drag.startedByButton = byButton;
  drag.zoomForced = 0;
  drag.zoomAtStart = state->editor.zoomedOut;
  ugVirtualPointerOn(0);
  // The home position is read before the pointer is centred and the reference after it. The
  // reference is read back from the toolkit, so later offsets are measured against the position it
  // really reports.
  ugGetPointerPos(&drag.homeX, &drag.homeY);
  centrePointer();
  ugGetPointerPos(&drag.referenceX, &drag.referenceY);
  if (!firstPictures(state, loop, steps)) cancelDrag(state, loop);
  ugEnableRefresh(monitor);
}

// True only when the mode took the key and the step was shown; the caller then drains the key's
// repeats.
bool dragKey(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  DragSession& drag = loop->drag;
  const DragModeSteps* steps = stepsOf(drag.mode);
  if (!steps || (message.key.qualifier & kUgQualifierKeyUp) != 0) return false;
  if (message.key.code == kUgKeyConfirm) {
    commitDrag(state, loop);
    return false;
  }
  if (!steps->key(state, &drag, message.key.code)) return false;
  showStep(state, loop, *steps);
  return true;
}

void dragPointer(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  DragSession& drag = loop->drag;
  const DragModeSteps* steps = stepsOf(drag.mode);
  if (!steps) return;
  // The message carries its own position, so the pointer can be centred first without losing the
  // motion. With a reference of 960, 540, a message at 965, 538 gives a step of 5, -2. A motion
  // reported at the reference itself, as centring may cause, gives 0, 0 and is dropped without a
  // redraw.
  centrePointer();
  const int32_t dx = message.pointer.x - drag.referenceX;
  const int32_t dy = message.pointer.y - drag.referenceY;
  if (dx == 0 && dy == 0) return;
  steps->pointer(state, &drag, dx, dy);
  showStep(state, loop, *steps);
}

void commitDrag(OperatorState* state, EditorLoop* loop) {
  DragSession& drag = loop->drag;
  // A pick has no snapshot in the drag session to commit, so it is settled by the layer under the
  // pointer and skips endDrag.
  if (drag.mode == DragMode::pickLayer) {
    int16_t x = 0, y = 0;
    ugGetPointerPos(&x, &y);
    pickLayerAt(state, loop, x, y);
    return;
  }
  const DragModeSteps* steps = stepsOf(drag.mode);
  if (!steps) return;
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  // A drag that ends where it began is no edit: no undo step, nothing modified.
  if (snapshotMatches(state, drag.change.snapshot)) cancelChange(state, &drag.change);
  else commitChange(state, &drag.change, 0);
  // Runs on a commit only; a cancel calls restore in its place.
  if (steps->release) steps->release(&drag);
  endDrag(state, loop, true);
  ugEnableRefresh(monitor);
}

void cancelDrag(OperatorState* state, EditorLoop* loop) {
  DragSession& drag = loop->drag;
  if (drag.mode == DragMode::pickLayer) {
    endPickLayer(state, loop);
    return;
  }
  const DragModeSteps* steps = stepsOf(drag.mode);
  if (!steps) return;
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  cancelChange(state, &drag.change);
  // The values kept by save go back before endDrag, which rebuilds the path, the preview and the
  // panel from the model.
  steps->restore(state, &drag);
  endDrag(state, loop, false);
  ugEnableRefresh(monitor);
}
