/*
 * Passes the operator's composition to the settings codec; loading frees the old layers before the
 * reader refills the composition.
 */
#include "settings/settings_file.h"

#include "format/settings_codec.h"
#include "model/layers.h"
#include "montavo3.h"

int32_t loadSettings(OperatorState* state) {
  freeAllLayers(&state->composition.layers);
  return readSettingsFile(&state->composition);
}

int32_t saveSettings(OperatorState* state, std::string* reason) {
  return saveSettingsFile(&state->composition, reason);
}
