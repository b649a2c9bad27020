// Drawing one layer at one moment onto a picture: its source cut and scaled to the
// layer's size, turned, faded by its opacity and blended on. Three variants share the
// steps: the render's, the host preview's while the editor is open, and the editor's.
#pragma once

#include <cstdint>

#include "composition.h"
#include "geometry/output_scale.h"
#include "host/op.h"

struct OperatorState;

// The render: sx and sy divide frame pixels into the destination's; position is the
// layer's 0-based place in the layer list (its animation handle). Polls the host's
// abort check between steps; clip frames keep both fields.
void composeLayer(OperatorState* state, Image* destination, const Layer* layer, uint32_t field,
                  int32_t position, double sx, double sy);
// The current layer of the host's preview while the editor is open, and of renders at
// the preview size.
void composeLayerPreview(OperatorState* state, Image* destination, const Layer* layer,
                         uint32_t field, int32_t position, double sx, double sy);
// The editor's preview at a frame: positions move by the inset, clip frames are
// de-interlaced, animations show their first image, and a frozen drag picture stands
// in for the source. The zoom divisor scales the caption's margins.
void composeLayerEditor(OperatorState* state, Image* destination, const Layer* layer,
                        int32_t zoomDivisor,
                        int32_t insetX, int32_t insetY, int32_t frame, double sx, double sy);
// The editor's path view: the layer as at one keyframe (a path point's values between
// its timed keys), drawn with the steps of composeLayerEditor; a scene shows the
// clip's reference frame. Returns the size of the finished layer picture, 0 x 0 when
// nothing was drawn.
OutputSize composeLayerAtKey(OperatorState* state, Image* destination, const Layer* layer,
                             const Keyframe* key, int32_t zoomDivisor, int32_t insetX,
                             int32_t insetY, double sx, double sy);
