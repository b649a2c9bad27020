/*
 * Holds back the monitor's refresh while the drag is dropped, the new size taken and paths, panel
 * and preview redone, so that the steps appear together.
 */
#include "editor/screen_size.h"

#include "editor/loop_state.h"
#include "editor/pointer_editing.h"
#include "host/ug.h"
#include "model/layer_paths.h"
#include "montavo3.h"
#include "panel/editor_panel.h"
#include "preview/preview.h"

void followScreenSize(OperatorState* state, EditorLoop* loop) {
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  if (loop->drag.mode != DragMode::none) cancelDrag(state, loop);
  loop->request.width = static_cast<int16_t>(ugGetScreenWidth());
  loop->request.height = static_cast<int16_t>(ugGetScreenHeight());
  rebuildAllPaths(state);
  // A held slider still sends events that the loop follows, so its panel stays until a later
  // rebuild.
  if (!isSet(loop->sliderHeld))
    buildEditorPanel(state, &loop->request, loop->panelAtBottom, state->editor.panelCollapsed,
                     state->composition.editMode);
  refreshPreview(state);
  ugEnableRefresh(monitor);
}
