/*
 * Compares the current key's position with the frame and switches the preview to zoomed out when
 * the key falls outside.
 */
#include "editor/keep_in_frame.h"

#include "host/ug.h"
#include "model/layer_paths.h"
#include "montavo3.h"

bool keepKeyInFrame(OperatorState* state) {
  const Composition& c = state->composition;
  EditorState& e = state->editor;
  const Keyframe* key = c.currentKeyframe;
  if (isSet(e.zoomedOut) || !key) return false;
  // The far edges are exclusive: with a frameWidth of 720, x 719 is inside and 720 is outside.
  if (key->x >= 0 && key->x < c.frameWidth && key->y >= 0 && key->y < c.frameHeight) return false;
  e.zoomedOut = 1;
  if (e.mainPanel && e.gadgets.main.zoomButton)
    ugActivateElement(e.mainPanel, e.gadgets.main.zoomButton);
  rebuildAllPaths(state);
  return true;
}
