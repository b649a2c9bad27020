// The editor's main loop, which this build does not contain yet. It reports that it
// is missing and fails, so the edit action tears the editor down cleanly and the log
// says why.
#include "editor/editor_loop.h"
#include "operator_log.h"

int32_t runEditor(OperatorState*) {
  MO3_ERROR("the editor's main loop is not part of this build");
  return -1;
}
