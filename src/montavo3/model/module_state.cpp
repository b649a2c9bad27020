#include <cstring>

#include "model/layers.h"
#include "montavo3.h"
#include "render/render_state.h"

Composition gComposition;
ModuleState gModule;
EditorState gEditor;
RenderState gRender;

void resetModuleState() {
  freeAllLayers(&gComposition.layers);
  std::memset(&gComposition, 0, sizeof gComposition);
  lstInit(&gComposition.layers);
  gModule = ModuleState{};
  gEditor = EditorState{};
}
