/*
 * Chooses the settings file's path below KVHOME and joins the two on request; an empty result
 * means there is no file.
 */
#include "format/settings_path.h"

#include <cstdio>
#include <cstdlib>

#include "format/operator_dirs.h"
#include "host/main.h"
#include "host/op.h"

void chooseSettingsPath(Composition* c) {
  char* path = c->settingsPath;
  const size_t size = sizeof c->settingsPath;
  path[0] = 0;
  if (isSet(c->storyboardUse)) {
    const char* name = opGetCustomPrefsName(c->operatorHandle, kPrefsDir, kSettingsExtension, 0);
    if (name) std::snprintf(path, size, "%s", name);
    return;
  }
  // Scene id 0x1a2b gives a name ending in 00001a2b_gl.mo3.
  std::snprintf(path, size, "%s%08lx_gl.mo3", kPrefsDir,
                static_cast<unsigned long>(mainGetActSceneID()));
}

std::string settingsFilePath(const Composition& c) {
  const char* home = std::getenv("KVHOME");
  // Without the variable the stored path would be taken from the file system's root.
  if (!home || !c.settingsPath[0]) return {};
  return std::string(home) + c.settingsPath;
}
