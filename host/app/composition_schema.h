// mo3 schema: a JSON Schema of the composition as mo3 import reads it, generated
// from the field table, so that it names every field with the type and the range
// the reader checks.
#pragma once

#include "json_fields.h"

Json compositionSchema();
