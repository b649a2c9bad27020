#include "editor/dispatch.h"
#include "editor/editor_loop.h"
#include "editor/loop_state.h"
#include "editor/recovery.h"
#include "editor/select_key.h"
#include "host/ug.h"
#include "host/ureq.h"
#include "model/layer_paths.h"
#include "montavo3.h"
#include "operator_log.h"
#include "panel/editor_panel.h"
#include "preview/preview.h"

namespace {

// The screen, the first panel and the first preview, shown together at the end.
int32_t openEditorScreen(OperatorState* state, EditorLoop* loop) {
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  loop->request.width = static_cast<int16_t>(ugGetScreenWidth());
  loop->request.height = static_cast<int16_t>(ugGetScreenHeight());
  loop->request.queue = state->editor.queue;
  loop->request.flags = kUreqFullScreen;
  if (ureqCreateRequest(&loop->request) != 0) {
    MO3_ERROR("cannot create the editor's full-screen request");
    ugEnableRefresh(monitor);
    return -1;
  }
  EditorState& e = state->editor;
  e.editorScreen = loop->request.panel;
  rebuildAllPaths(state);
  frameFromCurrentKey(state);
  loop->panelAtBottom = 1;
  e.panelCollapsed = 0;
  // Without its panel the editor still shows the preview and takes the pointer.
  buildEditorPanel(state, &loop->request, loop->panelAtBottom, e.panelCollapsed,
                   state->composition.editMode);
  refreshPreview(state);
  ugEnableRefresh(monitor);
  return 0;
}

// Every panel goes with the request; no handle of theirs may outlive it.
void closeEditorScreen(OperatorState* state, EditorLoop* loop) {
  ureqDeleteRequest(&loop->request);
  EditorState& e = state->editor;
  e.editorScreen = nullptr;
  e.mainPanel = e.tabPanel = e.tabPage = nullptr;
  e.valuePanel = e.timePanel = nullptr;
  e.gadgets = {};
}

}  // namespace

int32_t runEditor(OperatorState* state) {
  EditorLoop loop{};
  if (openEditorScreen(state, &loop) != 0) return -1;
  UgMessage message;
  while (!isSet(loop.leave)) {
    // A change still waiting for the recovery file is written when its second is up.
    const int32_t received = ugMsgQReceive(&message, flushRecovery(state));
    // A request that has gone delivers nothing more: leaving keeps the work.
    if (received < 0) {
      MO3_ERROR("the editor's screen receives no more messages; leaving the editor");
      break;
    }
    if (received != kUgMessageSize) continue;
    UgMessage next;
    while (dispatchMessage(state, &loop, message, &next) && !isSet(loop.leave)) message = next;
  }
  closeEditorScreen(state, &loop);
  return 0;
}
