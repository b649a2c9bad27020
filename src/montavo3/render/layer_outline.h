// A layer drawn as its dashed outline only, for the host's preview while the editor
// is open.
#pragma once

#include <cstdint>

#include "composition.h"
#include "host/op.h"

struct OverlayMetrics;

// The outline of the layer's box (with its border, turned by its angle) at output
// field `field`, in white and blue (highlight 1) or white and black. Nothing when the
// layer has no position there.
void drawLayerOutline(OverlayMetrics* overlay, Image* picture, const Layer* layer, uint32_t field,
                      int32_t highlight, double sx, double sy);
