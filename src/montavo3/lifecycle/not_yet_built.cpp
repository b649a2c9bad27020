// The editor operations that the entry points call but that
// this build does not contain yet. Each reports that it is missing and fails, so the
// host sees a clean -1 and the log says why.
#include "editor/editor_loop.h"
#include "lifecycle/lifecycle.h"
#include "util/log.h"

int32_t openEditor(const OperatorContext*) {
  MO3_ERROR("the editor is not part of this build");
  return -1;
}

void closeEditor() {}

int32_t runEditor() {
  MO3_ERROR("the editor is not part of this build");
  return -1;
}

