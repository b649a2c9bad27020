/*
 * Holds the module's global state and resets it, gRender excepted.
 */
#include <cstring>

#include "model/layers.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "render/render_state.h"

Composition gComposition;
ModuleState gModule;
EditorState gEditor;
RenderState gRender;

void resetModuleState() {
  // Must precede the memset, which wipes the list leading to the layers.
  freeAllLayers(&gComposition.layers);
  clearUndoHistories();
  std::memset(&gComposition, 0, sizeof gComposition);
  lstInit(&gComposition.layers);
  gModule = ModuleState{};
  gEditor = EditorState{};
}
