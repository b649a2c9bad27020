// The JSON form of a composition, walking the same field tables as the settings file.
#pragma once

#include "json_fields.h"

// gComposition (options, selection positions, layers and keys) as JSON.
Json compositionToJson();
// Replaces gComposition's stored fields and layers with those of the JSON, fields
// left out taking the defaults of a new composition, layer or key. The host session
// gives clip names for captions. Throws InputError naming the file and the field;
// gComposition is left empty then.
void compositionFromJson(const Json& json, const std::string& file);
