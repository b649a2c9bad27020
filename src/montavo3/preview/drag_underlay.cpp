/*
 * Redraws the layer being dragged without composing the other layers again at each step.
 * composeDragUnderlay makes the backdrop for the current view, and redrawDraggedLayer draws the
 * current layer and path onto a copy of it, shows the result and frees that copy. The caller
 * therefore has to hand over a fresh copy for each redraw and must not use it afterwards.
 */
#include "geometry/preview_geometry.h"
#include "host/ug.h"
#include "montavo3.h"
#include "preview/overlays.h"
#include "preview/preview.h"
#include "preview/preview_steps.h"
#include "render/compositor.h"
#include "operator_log.h"

Image* composeDragUnderlay(OperatorState* state) {
  if (state->editor.editorView == kPathView) return composePathPreview(state, 1, 0);
  return composeTimePreview(state, state->composition.currentFrame, 1);
}

void redrawDraggedLayer(OperatorState* state, Image* underlayCopy, int32_t rotating) {
  if (!underlayCopy) {
    MO3_ERROR("no underlay to redraw the dragged layer on");
    return;
  }
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  const PreviewGeometry g = *computePreviewGeometry(state);
  Layer* current = state->composition.currentLayer;
  if (current && state->editor.editorView == kTimeView) {
    composeLayerEditor(state, underlayCopy, current, g.zoomDivisor, g.insetX, g.insetY,
                       state->composition.currentFrame, g.scaleX, g.scaleY);
  } else if (current && isSet(current->showPicture)) {
    // The layer number is passed as 0 here and for the box below; drawLayerNumber draws no label
    // for 0.
    composePathLayer(state, underlayCopy, current, g.zoomDivisor, g.insetX, g.insetY, 0, g.scaleX,
                     g.scaleY);
  } else if (current) {
    drawPathLayerBox(state, current, underlayCopy, g.insetX, g.insetY, 0, 1, rotating, g.scaleX,
                     g.scaleY);
  }
  drawCurrentPath(state, underlayCopy, g, 1);
  UgRect panel;
  showPreview(state, underlayCopy, firstOpenPanel(state, &panel));
  opFreeImage(underlayCopy);
  ugEnableRefresh(monitor);
}
