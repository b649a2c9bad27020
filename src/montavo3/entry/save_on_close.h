// Saving the composition when the editor closes.
#pragma once

#include <cstdint>

struct OperatorState;

// Saves the settings file and then removes the recovery file. A save that fails is
// reported with the file and the reason, and the user chooses to try again or to
// leave without saving; the previous settings file stays as it was. 0 when saved,
// -1 when the user left without saving (the recovery file is kept then).
int32_t saveOnClose(OperatorState* state);
