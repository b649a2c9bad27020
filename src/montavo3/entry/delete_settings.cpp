// Action 6: removes this instance's settings file, and its recovery file, which would
// otherwise be offered as newer than the settings file that is gone.
#include <cstdio>
#include <string>

#include "editor/recovery.h"
#include "entry/actions.h"
#include "format/operator_dirs.h"
#include "host/op.h"

int32_t deleteSettingsAction(OperatorState* state, const OperatorContext* context) {
  const char* name = opGetCustomPrefsName(context->operatorHandle, kPrefsDir, kSettingsExtension, 0);
  // A missing file is fine.
  if (name && !state->home.empty()) {
    std::remove((state->home + name).c_str());
    std::remove((state->home + name + kRecoverySuffix).c_str());
  }
  return 0;
}
