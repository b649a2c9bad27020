// Host effects library.
//
// Picture-on-picture drawing used by effects; works on type-1 pictures.
#pragma once

#include <cstdint>

#include "host/op.h"

enum FxComposeMode : int32_t {
  kFxComposeNormal = 1,  // the only mode the operator uses
};

// Draws source onto destination with its top-left corner at (x, y), clipped to the
// destination; opacity 0.0 .. 255.0. 0 or -1. Neither picture changes owner.
int32_t fxComposeSP(const Image* source, Image* destination, double x, double y, double opacity,
                    int32_t mode);
