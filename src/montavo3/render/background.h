// The composition's background, drawn first into every output picture.
#pragma once

#include <cstdint>

#include "host/op.h"

struct OperatorState;

enum BackgroundOutcome : int32_t {
  kBackgroundDrawn = 0,    // go on with the layers
  kBackgroundDropped = 1,  // the picture is given up: the render yields nothing
  kBackgroundAlone = 2,    // the picture is returned as it is, without layers
};

// Draws the background for output field `field` into the picture; sx and sy divide
// frame pixels into the picture's. Failures are logged.
BackgroundOutcome drawBackground(OperatorState* state, Image* picture, uint32_t field, double sx,
                                 double sy);
