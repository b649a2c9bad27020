// Small compositions for tests: host facts of a project and layers with keys.
#pragma once

#include "composition.h"

// Sets the composition's host facts for a frame size and effect length, and the
// settings path of a scene use (scene 0x1001).
void useFrame(int32_t width, int32_t height, uint32_t effectFrames);
// Appends a layer of the type with `keys` timed keys spread over the effect.
Layer* addLayer(int32_t sourceType, int keys);
