// The JSON form of a composition, walking the same field tables as the settings file.
#pragma once

#include "composition.h"
#include "json_fields.h"

// The composition's options, selection positions, layers and keys as JSON.
Json compositionToJson(const Composition& c);
// Replaces c's stored fields and layers with those of the JSON, fields left out
// taking the defaults of a new composition, layer or key for c's effect. The host
// session gives clip names for captions. Throws InputError naming the file and the
// field; c holds no layers then.
void compositionFromJson(const Json& json, const std::string& file, Composition* c);
// The project's effect as the editor finds it before reading its settings file: no
// layers, the mode an editor opens in, and the host's facts for the effect. False
// when the effect has no operator handle.
bool openComposition(Composition* c);
