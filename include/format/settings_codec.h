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
// Stores c's effect length and selection positions, then writes its settings file.
// 0, or -1 (logged) with the previous file intact.
int32_t saveSettingsFile(Composition* c);
// Writes c as it stands to `path`, replacing the old file only once the new one is
// complete. 0, or -1 (logged) with the previous file intact.
int32_t writeSettingsFile(Composition* c, const std::string& path);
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
