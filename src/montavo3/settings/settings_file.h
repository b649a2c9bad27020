// The operator's composition and its settings file.
#pragma once

#include <cstdint>
#include <string>

struct OperatorState;

// Frees state->composition's layers and fills it from $KVHOME + settingsPath, or with the
// defaults when there is no usable file. Always 0.
int32_t loadSettings(OperatorState* state);
// Writes state->composition to $KVHOME + settingsPath, replacing the old file only once
// the new one is complete. 0, or -1 (logged, and the cause in `reason` when given, in
// words for the user) with the previous file intact.
int32_t saveSettings(OperatorState* state, std::string* reason = nullptr);
