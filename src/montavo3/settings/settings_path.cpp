/*
 * Composes the settings path in the global composition's fixed buffer, cutting off what does not
 * fit.
 */
#include "settings/settings_path.h"

#include <cstdio>

#include "host/main.h"
#include "host/op.h"
#include "montavo3.h"
#include "settings/operator_dirs.h"

void chooseSettingsPath(int32_t storyboardUse, int32_t operatorHandle) {
  char* path = gComposition.settingsPath;
  const size_t size = sizeof gComposition.settingsPath;
  // Cleared first, so a missing host name leaves no earlier path behind.
  path[0] = 0;
  if (isSet(storyboardUse)) {
    const char* name = opGetCustomPrefsName(operatorHandle, kPrefsDir, kSettingsExtension, 0);
    if (name) std::snprintf(path, size, "%s", name);
    return;
  }
  // Scene 0x1a2b gives 00001a2b_gl.mo3.
  std::snprintf(path, size, "%s%08lx_gl.mo3", kPrefsDir,
                static_cast<unsigned long>(mainGetActSceneID()));
}
