// What every archive load does around its change of the composition.
#pragma once

#include "composition.h"

struct OperatorState;

// An undo snapshot of the composition about to change, and the change marked. False
// (logged) when the snapshot cannot be made: the load must then change nothing.
bool startArchiveChange(OperatorState* state);
// Selects the layer (or nothing) with its first key, puts the current frame there and
// rebuilds every layer's path.
void finishArchiveChange(OperatorState* state, Layer* selected);
