// Zooming out when the selection leaves the frame, so that the current key stays in
// sight.
#pragma once

struct OperatorState;

// When the preview is not zoomed out and the current key lies outside the frame:
// zoomedOut := 1, the zoom toggle shown active, every path rebuilt for the new
// geometry. True when it zoomed out; the caller refreshes the preview.
bool keepKeyInFrame(OperatorState* state);
