// Pictures for the host's render requests: the background, then every layer visible
// at the field's frame, the last layer of the list first so that the first ends on top.
#pragma once

#include <cstdint>

#include "host/op.h"

struct Composition;
struct OperatorState;

// The size of a full render's frame: the composition's frame in square pixels.
void fullFrameSize(const Composition& c, int16_t* width, int16_t* height);
// A whole frame for the field (both fields interleaved) in square pixels, every layer
// composed in full; null (logged) when there is no picture.
Image* renderFrame(OperatorState* state, uint32_t fieldNumber);
// A picture at the host's preview size; by playbackMode, the current layer composed
// and the others outlined (1), or every layer outlined (2). Null (logged) when there
// is no picture.
Image* renderPreviewPicture(OperatorState* state, uint32_t fieldNumber);

// The entry point's names for the two forms.
Image* renderFullFrame(OperatorState* state, uint32_t fieldNumber);
Image* renderPreviewField(OperatorState* state, uint32_t fieldNumber);
