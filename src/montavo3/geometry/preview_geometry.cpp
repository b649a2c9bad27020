// The mapping between frame pixels and the editor's preview picture.
#include "geometry/preview_geometry.h"

#include "host/op.h"
#include "host/ug.h"
#include "montavo3.h"
#include "operator_log.h"

// The result points into state, so the next call overwrites what an earlier caller still holds.
const PreviewGeometry* computePreviewGeometry(OperatorState* state) {
  const Composition& c = state->composition;
  PreviewGeometry g{};
  // The frame size goes in as the starting size, and opCalcDims gets both fields by address. A
  // failure is only logged; the scales are then computed from whatever the fields hold.
  g.previewWidth = static_cast<int16_t>(c.frameWidth);
  g.previewHeight = static_cast<int16_t>(c.frameHeight);
  if (opCalcDims(&g.previewWidth, &g.previewHeight, c.frameAspect, ugGetScreenWidth(),
                 ugGetScreenHeight(), ugGetPixelAspect(), 4) != 0)
    MO3_LOG(kLogError, "splpath", "cannot fit a %dx%d frame (aspect %d) to the screen",
            c.frameWidth, c.frameHeight, c.frameAspect);
  // A preview without pixels (no frame size known yet) maps one to one.
  g.scaleX = g.previewWidth > 0 ? static_cast<double>(c.frameWidth) / g.previewWidth : 1.0;
  g.scaleY = g.previewHeight > 0 ? static_cast<double>(c.frameHeight) / g.previewHeight : 1.0;
  // Zoomed out, the frame fills the middle third, so each preview pixel spans three times as many
  // frame pixels. A 720-wide preview shows it 240 wide with an inset of (720 - 240) / 2 = 240.
  if (isSet(state->editor.zoomedOut)) {
    g.scaleX *= 3.0;
    g.scaleY *= 3.0;
    g.zoomDivisor = 3;
    g.insetX = static_cast<int16_t>((g.previewWidth - g.previewWidth / 3) / 2);
    g.insetY = static_cast<int16_t>((g.previewHeight - g.previewHeight / 3) / 2);
  } else {
    g.zoomDivisor = 1;
    g.insetX = 0;
    g.insetY = 0;
  }
  state->previewGeometry = g;
  return &state->previewGeometry;
}
