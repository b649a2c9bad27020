#include <cstring>

#include "model/layers.h"
#include "montavo3.h"

Composition gComposition;
ModuleState gModule;

void resetModuleState() {
  freeAllLayers(&gComposition.layers);
  std::memset(&gComposition, 0, sizeof gComposition);
  lstInit(&gComposition.layers);
  gModule = ModuleState{};
}
