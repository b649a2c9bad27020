// The settings file of one use of the operator: the whole composition, version 8.
// Every function works on the composition it is given; layers it frees or reads hold
// no motion paths.
#pragma once

#include <cstdint>
#include <string>

#include "composition.h"

// Fills c, which holds no layers, from its settings file, or with the defaults when
// there is no usable file. Always 0.
int32_t readSettingsFile(Composition* c);
// The same from the file at `path`: 0 when it was read, -1 when the defaults were
// applied instead.
int32_t readSettingsFileFrom(Composition* c, const std::string& path);
// Stores c's effect length and selection positions, then writes its settings file.
// 0, or -1 (logged, and the cause in `reason` when given) with the previous file
// intact.
int32_t saveSettingsFile(Composition* c, std::string* reason = nullptr);
// The same to the file at `path` instead of c's settings file.
int32_t saveSettingsFileAs(Composition* c, const std::string& path, std::string* reason = nullptr);
// Writes c as it stands to `path`, replacing the old file only once the new one is
// complete. 0, or -1 (logged, the cause in `reason`) with the previous file intact.
int32_t writeSettingsFile(Composition* c, const std::string& path, std::string* reason = nullptr);
// The options of a composition without a file, its layers freed; editMode and the
// two background name records keep what they held.
void applyDefaultOptions(Composition* c);
// The selection positions that saveSettingsFile stores for currentLayer/currentKeyframe.
void storeSelectionPositions(Composition* c);
// Resolves the stored positions into currentLayer, currentKeyframe, currentFrame.
void selectStoredPositions(Composition* c);
// What every loaded layer goes through: a border needs a width, a shadow a distance,
// and a screen-blended layer has no border.
void applyLoadCorrections(Layer* layer);
