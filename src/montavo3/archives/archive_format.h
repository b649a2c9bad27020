// The archive layer record as the operator writes and loads it: the record's bytes
// (format/archive_record.h) measured against this project and its layer's source.
#pragma once

#include <cstdint>

#include "composition.h"
#include "format/archive_record.h"
#include "format/byte_io.h"

struct OperatorState;

// Appends the layer's record with its keys. -1 (logged) when its still image or
// animation cannot be opened to measure the crops against.
int32_t writeArchiveLayer(OperatorState* state, const Layer* layer, ByteWriter* out);

struct FrameSpan {
  int32_t start, end;
};
// Reads a layer record with its keys into a new layer for this project: sources
// checked (a lost one becomes a green colour area), times inside `span` (null: the
// record's own span, kept inside the effect), crops fitted to the source, key times
// normalised. Null (logged) when the record is cut short, holds no key, or its still
// image or animation cannot be opened.
Layer* readArchiveLayer(OperatorState* state, ByteReader* in, uint32_t version,
                        const FrameSpan* span, const char* path);
