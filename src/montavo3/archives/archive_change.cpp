#include "archives/archive_change.h"

#include "model/key_nodes.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "montavo3.h"

bool startArchiveChange() {
  if (pushUndo() != 0) return false;
  gComposition.modified = 1;
  return true;
}

void finishArchiveChange(Layer* selected) {
  Composition& c = gComposition;
  c.currentLayer = selected;
  c.currentKeyframe = selected ? firstKey(selected) : nullptr;
  c.currentFrame = c.currentKeyframe ? c.currentKeyframe->frame : 0;
  rebuildAllPaths();
}
