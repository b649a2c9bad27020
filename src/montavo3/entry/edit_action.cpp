// Action 4: the editor around the host's screen switch.
#include "editor/editor_loop.h"
#include "entry/actions.h"
#include "host/main.h"
#include "host/parser.h"
#include "lifecycle/lifecycle.h"
#include "montavo3.h"
#include "operator_log.h"
#include "settings/settings_file.h"

int32_t editAction(const OperatorContext* context) {
  int32_t screen = 0;
  int32_t mode = 0;
  parserGetCurrentScreen(&screen, &mode);
  parserSetCurrentScreen(kParserOperatorScreen, 0);

  int32_t result = 0;
  if (openEditor(context) != 0) {
    MO3_ERROR("cannot open the editor");
    closeEditor();
    result = -1;
  } else {
    gModule.editorOpen = 1;
    if (runEditor() != 0) {
      gModule.editorOpen = 0;
      MO3_ERROR("the editor failed");
      closeEditor();
      result = -1;
    } else {
      gModule.editorOpen = 0;
      if (gComposition.modified == 0) mainDontInvalidateOperatorAfterOpactionGadgetupWithButton();
      saveSettings();
      closeEditor();
    }
  }
  parserSetCurrentScreen(screen, mode);
  return result;
}
