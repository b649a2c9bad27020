// The archive layer record, the same in both kinds of archive: the layer's look and
// source as stored, its span relative to the effect's length, and its keys with
// positions and sizes relative to the frame, crops relative to the source and times
// relative to the layer's span. Written in version 4; versions 1 to 4 are read.
// These functions only code the bytes; which source sizes apply, and what a loaded
// layer must be checked against, is the caller's business.
#pragma once

#include <cstddef>
#include <cstdint>

#include "composition.h"
#include "format/byte_io.h"
#include "format/fields.h"

// The version a stored archive version is read as.
uint32_t archiveReadVersion(uint32_t stored);
// Bytes of the smallest layer record of a version: its fields, the key count and a key.
size_t smallestArchiveLayer(uint32_t version);

// Appends the layer's record with its keys, relative to `wholes` (whose layerSpan is
// the layer's). Key times count from the layer's start, a path point stores none, and a
// crop of the whole source is stored as none.
void writeArchiveLayerRecord(const Layer& layer, const ArchiveWholes& wholes, ByteWriter* out);
// Reads a record's layer fields into a new layer without keys and gives its key
// count. Null (logged) when the record is cut short, holds no key, or memory runs out.
Layer* readArchiveLayerFields(ByteReader* in, uint32_t version, const ArchiveWholes& wholes,
                              uint32_t* keyCount, const char* path);
// Appends the record's `count` keys, which the bytes are known to hold, relative to
// `wholes` (whose layerSpan is the layer's): times inside the layer's span, a crop
// with a side of -1 none. False (logged) when memory runs out.
bool readArchiveKeys(ByteReader* in, uint32_t version, uint32_t count, const ArchiveWholes& wholes,
                     Layer* layer, const char* path);
