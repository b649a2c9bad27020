// The archive layer record, the same in both kinds of archive: the layer's look and
// source as stored, its span relative to the effect's length, and its keys with
// positions and sizes relative to the frame, crops relative to the source and times
// relative to the layer's span. Written in version 4; versions 1 to 4 are read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "composition.h"
#include "format/byte_io.h"

// The version a stored archive version is read as.
uint32_t archiveReadVersion(uint32_t stored);
// Bytes of the smallest layer record of a version: its fields, the key count and a key.
size_t smallestArchiveLayer(uint32_t version);

// Appends the layer's record with its keys. -1 (logged) when its still image or
// animation cannot be opened to measure the crops against.
int32_t writeArchiveLayer(const Layer* layer, ByteWriter* out);

struct FrameSpan {
  int32_t start, end;
};
// Reads a layer record with its keys into a new layer for this project: sources
// checked (a lost one becomes a green colour area), times inside `span` (null: the
// record's own span, kept inside the effect), crops fitted to the source, key times
// normalised. Null (logged) when the record is cut short, holds no key, or its still
// image or animation cannot be opened.
Layer* readArchiveLayer(ByteReader* in, uint32_t version, const FrameSpan* span, const char* path);
