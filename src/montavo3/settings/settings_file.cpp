#include "settings/settings_file.h"

#include "format/settings_codec.h"
#include "model/layers.h"
#include "montavo3.h"

int32_t loadSettings() {
  freeAllLayers(&gComposition.layers);
  return readSettingsFile(&gComposition);
}

int32_t saveSettings() { return saveSettingsFile(&gComposition); }
