// What the host says about the effect a composition belongs to.
#pragma once

#include <cstdint>

#include "composition.h"
#include "operator.h"

// Takes the facts that the settings file and new layers and keys depend on from an
// action record and the host's project format, as a render takes them: operator
// handle, storyboard use, settings path, frame size and aspect, effect length.
// 0, or -1 (logged) when the host gives no operator handle.
int32_t readEffectFacts(const OperatorContext& context, Composition* c);
