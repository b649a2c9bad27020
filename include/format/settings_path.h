// Which settings file belongs to a use of the operator.
#pragma once

#include <string>

#include "composition.h"

// Sets c->settingsPath from c's storyboardUse and operatorHandle: the host's
// per-instance name for a storyboard effect (empty when the host gives none), else the
// active scene's file "/programs/montavo3/prefs/%08lx_gl.mo3".
void chooseSettingsPath(Composition* c);
// Full path of c's settings file below KVHOME, or empty when settingsPath is empty or
// KVHOME is not set.
std::string settingsFilePath(const Composition& c);
