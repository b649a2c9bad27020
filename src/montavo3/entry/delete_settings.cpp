// Action 6: removes this instance's settings file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "entry/actions.h"
#include "format/operator_dirs.h"
#include "host/op.h"

int32_t deleteSettingsAction(const OperatorContext* context) {
  const char* name = opGetCustomPrefsName(context->operatorHandle, kPrefsDir, kSettingsExtension, 0);
  const char* home = std::getenv("KVHOME");
  if (name && home) std::remove((std::string(home) + name).c_str());  // a missing file is fine
  return 0;
}
