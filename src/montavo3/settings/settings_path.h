// Which settings file belongs to this use of the operator.
#pragma once

#include <cstdint>

// Sets gComposition.settingsPath: the host's per-instance name for a storyboard
// effect (empty when the host gives none), else the active scene's file
// "/programs/montavo3/prefs/%08lx_gl.mo3".
void chooseSettingsPath(int32_t storyboardUse, int32_t operatorHandle);
