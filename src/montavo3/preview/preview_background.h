// The composition's background in the editor's preview, and the helpers of the
// background controls: pan centring, pan range and tile-scale range.
#pragma once

#include <cstdint>

#include "host/op.h"
#include "render/background.h"

struct OperatorState;
struct PreviewGeometry;

// Draws the background into the preview's frame area for the view (1 path, 2 time) at
// the frame. kBackgroundDrawn: go on with the layers; kBackgroundAlone: keep the
// picture as drawn, without layers; kBackgroundDropped: the caller frees the picture.
BackgroundOutcome drawPreviewBackground(OperatorState* state, Image* picture,
                                        const PreviewGeometry& geometry, int32_t view,
                                        int32_t frame);
// The background image, or the animation's first image; null (logged) for any other
// background or one that cannot be read.
Image* backgroundStill(OperatorState* state);

// The pan range in frame pixels for the background's fit.
struct PanRange {
  int16_t minX, minY, maxX, maxY;
};
// Zero unless the background is an image or animation that can be read.
PanRange backgroundPanRange(OperatorState* state);
// Centres a filling image's pan (0 for every other background).
void centreBackgroundPan(OperatorState* state);
// Sets the tile-scale bounds from the background image's size (25 and 400 without
// one), clamps tileScale into them and hands them to the tile-scale slider when it
// is shown, which is then enabled only when they hold more than one scale.
void updateTileScaleRange(OperatorState* state);
