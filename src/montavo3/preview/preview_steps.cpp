/*
 * Holds the start and end steps shared by the path and time views: a new picture with its
 * background, and the current layer's path with its handles over the layers. The caller owns the
 * returned picture.
 */
#include "preview/preview_steps.h"

#include "montavo3.h"
#include "preview/overlays.h"
#include "preview/preview_background.h"
#include "preview/preview_picture.h"
#include "splpath.h"

Image* previewWithBackground(OperatorState* state, const PreviewGeometry& g, int32_t view,
                             int32_t frame, bool* alone) {
  Image* picture = newPreviewPicture(g);
  if (!picture) return nullptr;
  const BackgroundOutcome outcome = drawPreviewBackground(state, picture, g, view, frame);
  // A dropped background frees the picture here and leaves *alone unwritten, so callers set it to
  // false beforehand and test for null first.
  if (outcome == kBackgroundDropped) {
    opFreeImage(picture);
    return nullptr;
  }
  *alone = outcome == kBackgroundAlone;
  return picture;
}

void drawCurrentPath(OperatorState* state, Image* picture, const PreviewGeometry& g,
                     int32_t includeCurrent) {
  const Layer* current = state->composition.currentLayer;
  if (!current) return;
  drawMotionPath(state, current->path, picture);
  drawKeyHandles(state, g.insetX, g.insetY, g.scaleX, g.scaleY, includeCurrent, current, picture);
}

