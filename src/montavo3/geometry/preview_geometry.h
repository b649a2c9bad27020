// The editor's preview geometry: the frame fitted to the host's screen, zoomed out or not.
#pragma once

#include "splpath.h"

struct OperatorState;

// Fills state->previewGeometry from the frame size, the screen and editor.zoomedOut
// and returns it.
const PreviewGeometry* computePreviewGeometry(OperatorState* state);
