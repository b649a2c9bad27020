// The operator's composition and its settings file.
#pragma once

#include <cstdint>

struct OperatorState;

// Frees state->composition's layers and fills it from $KVHOME + settingsPath, or with the
// defaults when there is no usable file. Always 0.
int32_t loadSettings(OperatorState* state);
// Writes state->composition to $KVHOME + settingsPath, replacing the old file only once
// the new one is complete. 0, or -1 (logged) with the previous file intact.
int32_t saveSettings(OperatorState* state);
