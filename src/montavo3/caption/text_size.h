// The one text size at which a render draws a text layer.
#pragma once

#include <cstdint>

#include "composition.h"

// The largest width among the layer's first key and all its timed keys (0 without keys).
int32_t widestKeyWidth(const Layer* layer);
// For a text layer, the size at which its text is as wide as its widest key; the host's
// abort check runs after the probe. 0 for other layers and when the text cannot be drawn.
int32_t textSizeForLayer(const Layer* layer);
