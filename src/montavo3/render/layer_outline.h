// A layer drawn as its dashed outline only, for the host's preview while the editor
// is open.
#pragma once

#include <cstdint>

#include "composition.h"
#include "geometry/output_scale.h"
#include "host/op.h"

struct OverlayMetrics;

// The outline of the layer's box (with its border, turned by its angle) at output
// field `field`, in white and blue (highlight 1) or white and black. Nothing when the
// layer has no position there.
void drawLayerOutline(OverlayMetrics* overlay, Image* picture, const Layer* layer, uint32_t field,
                      int32_t highlight, double sx, double sy);
// A width x height box (frame pixels) in output pixels, grown on both axes by twice
// the border that addBorder would put around it.
OutputSize outlineSize(const Layer* layer, int32_t width, int32_t height, double sx, double sy);
// The dashed outline of a box of that size centred on the point, turned by the angle
// (the plain rectangle at 0), in white and otherColour with the dash state reset.
void drawOutlineBox(OverlayMetrics* overlay, Image* picture, OutputPoint centre, OutputSize size,
                    double angle, uint32_t otherColour);
