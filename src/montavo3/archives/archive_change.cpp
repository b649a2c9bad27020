/*
 * Frames an archive load with an undo snapshot before it and a fresh selection after it.
 */
#include "archives/archive_change.h"

#include "key_nodes.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "montavo3.h"

bool startArchiveChange(OperatorState* state) {
  if (pushUndo(state) != 0) return false;
  state->composition.modified = 1;
  return true;
}

void finishArchiveChange(OperatorState* state, Layer* selected) {
  Composition& c = state->composition;
  c.currentLayer = selected;
  c.currentKeyframe = selected ? firstKey(selected) : nullptr;
  // With no layer, or one without keys, the frame goes to 0.
  c.currentFrame = c.currentKeyframe ? c.currentKeyframe->frame : 0;
  rebuildAllPaths(state);
}
