// The operator's view of the project's effect, as mo3's commands set it up.
#pragma once

#include "composition.h"

// The project's effect as the editor finds it before reading its settings file: no
// layers, the mode an editor opens in, and the host's facts for the effect (whose
// settings file settingsFilePath(*c) then names). False when the effect has no
// operator handle.
bool openComposition(Composition* c);
