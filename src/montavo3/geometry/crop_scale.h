// Cutting a layer's crop rectangle out of its source and scaling it to the layer's size.
#pragma once

#include <cstdint>

#include "geometry/layer_state.h"
#include "host/op.h"

// The state's crop of source (the whole source without one), scaled to width x height,
// with alpha below 10 cleared. Frees source; null (logged) on failure.
Image* cropAndScale(Image* source, const LayerState& state, int32_t width, int32_t height);
