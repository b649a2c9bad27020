// The time scrub (its button on the control panel and the time panel's virtual
// slider) and the value panel's picture and snap toggles during a drag.
#include <algorithm>

#include "editor/commands/commands.h"
#include "editor/drag/drag_steps.h"
#include "editor/loop_state.h"
#include "editor/select_key.h"
#include "montavo3.h"
#include "panel/aux_panels.h"
#include "panel/editor_panel.h"
#include "preview/preview.h"

namespace {

// The time scrub ends: the frame it reached (commit) or the one it began on.
void endTimeScrub(OperatorState* state, EditorLoop* loop, bool commit) {
  Composition& c = state->composition;
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  if (!commit) {
    c.currentFrame = loop->timePanelFrame;
    if (c.currentLayer) selectKeyAtFrame(state);
  }
  closeAuxPanels(state);
  state->editor.timeSliderHeld = 0;
  refreshPreview(state);
  buildEditorPanel(state, &loop->request, loop->panelAtBottom, state->editor.panelCollapsed,
                   c.editMode);
  const EditorState& e = state->editor;
  if (e.mainPanel && e.gadgets.main.timeSlider)
    ugChangeElement(e.mainPanel, e.gadgets.main.timeSlider, kUgAttrSliderValue, c.currentFrame, 1);
  ugEnableRefresh(monitor);
}

void beginTimeScrub(OperatorState* state, EditorLoop* loop) {
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  loop->timePanelFrame = state->composition.currentFrame;
  removeEditorPanel(state);
  state->editor.timeSliderHeld = 1;
  refreshPreview(state);
  const bool open = openTimePanel(state, &loop->request, loop->panelAtBottom) == 0;
  ugEnableRefresh(monitor);
  // Without its slider nothing could end the scrub.
  if (!open || !state->editor.gadgets.aux.timeScrubSlider) endTimeScrub(state, loop, false);
}

void scrubTo(OperatorState* state, int32_t frame) {
  Composition& c = state->composition;
  const int32_t last = c.effectFrames > 0 ? static_cast<int32_t>(c.effectFrames) - 1 : 0;
  c.currentFrame = std::clamp(frame, 0, last);
  showTimeCode(state);
  if (c.currentLayer) selectKeyAtFrame(state);
  refreshPreview(state);
}

DragValueKind valueKind(DragMode mode) {
  if (mode == DragMode::sizeKey) return kDragSize;
  if (mode == DragMode::rotateKey) return kDragAngle;
  return kDragPosition;
}

// The snap option of the drag's kind toggles; no snapshot, as for every option.
void toggleSnap(OperatorState* state, DragMode mode) {
  Composition& c = state->composition;
  const DragValueKind kind = valueKind(mode);
  int32_t& option = kind == kDragSize ? c.sizeGridOn : kind == kDragAngle ? c.angleSnapOn : c.gridOn;
  option = isSet(option) ? 0 : 1;
}

void togglePicture(OperatorState* state, DragMode mode) {
  Layer* layer = state->composition.currentLayer;
  if (!layer) return;
  layer->showPicture = isSet(layer->showPicture) ? 0 : 1;
  redrawOnUnderlay(state, mode == DragMode::rotateKey ? 1 : 0);
}

}  // namespace

bool runAuxPanelCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  const UgElementHandle element = message.gadget.element;
  const EditorGadgets& g = state->editor.gadgets;
  if (element == kUgNoElement) return false;
  if (element == g.main.timeScrubButton) {
    if (loop->drag.mode == DragMode::none && !state->editor.timePanel) beginTimeScrub(state, loop);
    return true;
  }
  if (element == g.aux.timeScrubSlider) {
    // The slider stays on the screen between scrubs; only a scrub listens to it.
    if (!state->editor.timePanel) return true;
    if (message.gadget.event == kUgEventChanged) scrubTo(state, message.gadget.value);
    else endTimeScrub(state, loop, message.gadget.event == kUgEventReleased);
    return true;
  }
  if (element == g.aux.pictureToggle) {
    togglePicture(state, loop->drag.mode);
    return true;
  }
  if (element == g.aux.snapToggle) {
    toggleSnap(state, loop->drag.mode);
    return true;
  }
  return false;
}
