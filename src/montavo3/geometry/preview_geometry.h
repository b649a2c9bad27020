// The editor's preview geometry: the frame fitted to the host's screen, zoomed out or not.
#pragma once

#include "splpath.h"

// The geometry computePreviewGeometry last computed.
extern PreviewGeometry gPreviewGeometry;

// Fills gPreviewGeometry from the frame size, the screen and gEditor.zoomedOut and
// returns it.
const PreviewGeometry* computePreviewGeometry();
