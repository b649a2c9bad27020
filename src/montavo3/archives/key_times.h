// The key times of a layer loaded from an archive, made valid for its span.
#pragma once

#include "composition.h"

struct OperatorState;

// The first node goes to startFrame and, with more than one node, the last to
// endFrame; then of two neighbouring timed keys on one frame the later goes (the
// earlier when the later is the last node), until no two timed keys share a frame.
void normaliseKeyTimes(OperatorState* state, Layer* layer);
