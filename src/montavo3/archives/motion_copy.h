// Giving an existing layer the motion of a layer loaded from an archive.
#pragma once

#include <cstdint>

#include "composition.h"

struct OperatorState;

// What becomes of the timed keys' crops: a loaded motion's crops belong to another
// source; a layer's motion copied within the composition keeps them, fitted to the
// target's source.
enum MotionCrop : int32_t { kMotionDropsCrop, kMotionKeepsCrop };

// Replaces the target's keys by copies of the motion's nodes: kind and position of
// every node; for timed keys also time, path shape, easing, the crop as asked, size
// (refitted to the target's source when it keeps its aspect), opacity and rotation.
// Path points keep zero in every other field. The copies are all made before the
// target's keys go: 0, or -1 (logged) when memory runs out, the target's keys then
// as they were.
int32_t applyMotion(OperatorState* state, Layer* target, const Layer* motion, MotionCrop crop);
