// The composition format library: what the operator and mo3 share to read, write,
// create and free compositions. Nothing in it keeps state of its own; every function
// works on the composition, layer or key it is given.
//
// - format/fields.h          the stored fields of the composition, a layer and a key,
//                            one table each, walked by the settings file, the archives,
//                            the JSON form and undo
// - format/byte_io.h         little-endian reader and writer over memory
// - format/file_io.h         whole-file reads and crash-safe replacement
// - format/records.h         creating and freeing layers and keys with their defaults
// - format/default_style.h   the caption style record of a new layer
// - format/settings_codec.h  the settings file
// - format/settings_path.h   which settings file belongs to an effect
// - format/effect_facts.h    the effect's facts from the host's action record
// - format/archive_record.h  the archive layer record
// - format/operator_dirs.h   the operator's folders below KVHOME
#pragma once

#include "format/archive_record.h"
#include "format/byte_io.h"
#include "format/default_style.h"
#include "format/effect_facts.h"
#include "format/fields.h"
#include "format/file_io.h"
#include "format/operator_dirs.h"
#include "format/records.h"
#include "format/settings_codec.h"
#include "format/settings_path.h"
