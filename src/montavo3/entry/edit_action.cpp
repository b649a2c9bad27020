// Action 4: the editor around the host's screen switch.
#include "editor/editor_loop.h"
#include "entry/actions.h"
#include "entry/save_on_close.h"
#include "host/main.h"
#include "host/parser.h"
#include "lifecycle/lifecycle.h"
#include "montavo3.h"
#include "operator_log.h"
#include "render/kept_frame.h"

// Saves the host's current screen and mode, switches to the operator screen for the editor's run
// and restores both before returning. closeEditor runs on each returning path, even when
// openEditor failed.
int32_t editAction(OperatorState* state, const OperatorContext* context) {
  int32_t screen = 0;
  int32_t mode = 0;
  parserGetCurrentScreen(&screen, &mode);
  parserSetCurrentScreen(kParserOperatorScreen, 0);
  releaseKeptFrame(state);  // the editor may change what it shows

  int32_t result = 0;
  if (openEditor(state, context) != 0) {
    MO3_ERROR("cannot open the editor");
    closeEditor(state);
    result = -1;
  } else {
    // The render actions test this flag and work on the editor's composition while it is set, so
    // it is raised just around runEditor.
    state->module.editorOpen = 1;
    if (runEditor(state) != 0) {
      state->module.editorOpen = 0;
      MO3_ERROR("the editor failed");
      closeEditor(state);
      result = -1;
    } else {
      state->module.editorOpen = 0;
      if (state->composition.modified == 0)
        mainDontInvalidateOperatorAfterOpactionGadgetupWithButton();
      // Saving comes before closeEditor because saveOnClose still uses the editor's strings for
      // its question.
      result = saveOnClose(state);
      closeEditor(state);
    }
  }
  parserSetCurrentScreen(screen, mode);
  return result;
}
