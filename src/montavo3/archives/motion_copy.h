// Giving an existing layer the motion of a layer loaded from an archive.
#pragma once

#include <cstdint>

#include "composition.h"

struct OperatorState;

// Replaces the target's keys by copies of the motion's nodes: kind and position of
// every node; for timed keys also time, path shape, easing, size (refitted to the
// target's source when it keeps its aspect), opacity and rotation, without a crop.
// Path points keep zero in every other field. 0, or -1 (logged) when memory runs out,
// the target's keys then as they were.
int32_t applyMotion(OperatorState* state, Layer* target, const Layer* motion);
