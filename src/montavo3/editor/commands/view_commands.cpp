// The commands that change how the editor shows the composition, never the
// composition itself: no snapshot, no modified.
#include "editor/change.h"
#include "editor/commands/commands.h"
#include "editor/dispatch.h"
#include "editor/loop_state.h"
#include "editor/select_key.h"
#include "host/ug.h"
#include "montavo3.h"
#include "panel/editor_panel.h"
#include "panel/updaters.h"
#include "preview/preview.h"

namespace {

// The panel built again for the loop's placement, shown with the preview under it in
// one screen update.
void rebuildPanelAndPreview(OperatorState* state, EditorLoop* loop) {
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  buildEditorPanel(state, &loop->request, loop->panelAtBottom, state->editor.panelCollapsed,
                   state->composition.editMode);
  refreshPreview(state);
  ugEnableRefresh(monitor);
}

// Only the page changes: the tabs and the buttons around it keep their handles.
void switchTab(OperatorState* state, int32_t tab) {
  if (state->composition.editMode == tab) return;
  state->composition.editMode = tab;
  buildTabPage(state);
  updateLayerNavigation(state);
  refreshPreview(state);
}

// The two views have different navigation gadgets, so the whole panel is built again.
void switchView(OperatorState* state, EditorLoop* loop) {
  EditorState& e = state->editor;
  e.editorView = e.editorView == kTimeView ? kPathView : kTimeView;
  // The time view starts at the selected node; without a layer the frame stays.
  if (e.editorView == kTimeView) frameFromCurrentKey(state);
  rebuildPanelAndPreview(state, loop);
}

void toggleZoom(OperatorState* state) {
  EditorState& e = state->editor;
  e.zoomedOut = isSet(e.zoomedOut) ? 0 : 1;
  // A shortcut does not flip the toggle as a click does: show the state either way.
  if (e.mainPanel)
    ugChangeElement(e.mainPanel, e.gadgets.main.zoomButton, kUgAttrCheckState, e.zoomedOut, 1);
  showViewChange(state, kRebuildAllPaths | kRefreshPreview);
}

}  // namespace

bool runViewCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message) {
  const UgElementHandle element = message.gadget.element;
  if (element == kUgNoElement) return false;
  const MainPanelGadgets& g = state->editor.gadgets.main;
  for (int32_t tab = 1; tab <= 6; ++tab) {
    if (element != g.tabs[tab - 1]) continue;
    switchTab(state, tab);
    return true;
  }
  if (element == g.viewButton) {
    switchView(state, loop);
  } else if (element == g.zoomButton) {
    toggleZoom(state);
  } else if (element == g.collapseButton) {
    state->editor.panelCollapsed = isSet(state->editor.panelCollapsed) ? 0 : 1;
    rebuildPanelAndPreview(state, loop);
  } else if (element == g.placeButton) {
    loop->panelAtBottom = isSet(loop->panelAtBottom) ? 0 : 1;
    rebuildPanelAndPreview(state, loop);
  } else if (element == g.exitButton) {
    closeOrCancelDrag(state, loop);
  } else {
    return false;
  }
  return true;
}
