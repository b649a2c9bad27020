// The editor's main loop.
#pragma once

#include <cstdint>

struct OperatorState;

// Runs the editor until the user leaves; 0, or -1 after a failure.
int32_t runEditor(OperatorState* state);
