// The settings file of one use of the operator: the whole composition, version 8.
#pragma once

#include <cstdint>
#include <string>

#include "composition.h"

// Fills gComposition from $KVHOME + settingsPath, or with the defaults when there is
// no usable file. Always 0.
int32_t loadSettings();
// Writes gComposition to $KVHOME + settingsPath, replacing the old file only once
// the new one is complete. 0, or -1 (logged) with the previous file intact.
int32_t saveSettings();

// The parts of the two above, for callers that hold the selection positions and
// the stored effect length themselves (the JSON import).
int32_t writeSettingsFile(const std::string& path);
// The options of a composition without a file; editMode and the two background
// name records keep what they held.
void applyDefaultOptions();
// The selection positions that saveSettings stores for currentLayer/currentKeyframe.
void storeSelectionPositions();
// Resolves the stored positions into currentLayer, currentKeyframe, currentFrame.
void selectStoredPositions();
// What every loaded layer goes through: a border needs a width, a shadow a distance,
// and a screen-blended layer has no border.
void applyLoadCorrections(Layer* layer);
// Full path of the settings file, or empty when settingsPath is empty.
std::string settingsFilePath();
