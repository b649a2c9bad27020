// Weak stand-ins for the control panel and pointer editing while those parts are built
// on their own: the editor opens, shows its preview and leaves, and the parts' real
// definitions replace these at link time as soon as they are in the build. Remove this
// file once both are.
#include "editor/pointer_editing.h"
#include "operator_log.h"
#include "panel/editor_panel.h"
#include "panel/updaters.h"

#define MO3_PENDING __attribute__((weak))

MO3_PENDING int32_t buildEditorPanel(OperatorState*, const UreqRequest*, int32_t, int32_t, int32_t) {
  MO3_ERROR("the control panel is not part of this build");
  return -1;
}
MO3_PENDING void buildTabPage(OperatorState*) {}
MO3_PENDING void removeEditorPanel(OperatorState*) {}
MO3_PENDING void updateLayerNavigation(OperatorState*) {}
MO3_PENDING void updateCurrentTab(OperatorState*) {}
MO3_PENDING void updateBackgroundTab(OperatorState*) {}
MO3_PENDING void updateLayerTab(OperatorState*) {}
MO3_PENDING void updateLookTab(OperatorState*) {}
MO3_PENDING void updateTimingTab(OperatorState*) {}
MO3_PENDING void updateKeyTab(OperatorState*) {}
MO3_PENDING bool dragKey(OperatorState*, EditorLoop*, const UgMessage&) { return false; }
MO3_PENDING void dragPointer(OperatorState*, EditorLoop*, const UgMessage&) {}
MO3_PENDING void commitDrag(OperatorState*, EditorLoop*) {}
MO3_PENDING void cancelDrag(OperatorState*, EditorLoop*) {}
MO3_PENDING void hitTestPreview(OperatorState*, EditorLoop*, int32_t, int32_t) {}
