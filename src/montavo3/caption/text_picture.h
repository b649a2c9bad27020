// Pictures of a layer's text: a text layer's own picture, and captions.
#pragma once

#include <cstdint>

#include "caption/text_request.h"

struct OperatorState;

// A text layer's text `width` pixels wide (the layer's width at that moment); a fitted
// caption captionWidthPercent of `width` (the caption's reference width) wide; a fixed
// caption at captionSize / zoomDivisor, drawn as if the frame were 4096 pixels wide and
// scaled by referenceWidth / 4096. info (may be null) takes the title library's words.
// Null for a null layer (logged), an empty text and a failed drawing.
Image* makeTextPicture(const Layer* layer, int32_t width, int32_t zoomDivisor,
                       int32_t referenceWidth, TextPictureInfo* info);
// A render's picture of the layer's text at one size for all its fields: a text layer at
// its entry in render.textSizes (position is its place in the layer list); another
// layer's caption at captionSize, or fitted to captionWidthPercent of the widest key,
// never rescaled. Null (logged) without a table entry.
Image* makeTextPictureSized(OperatorState* state, const Layer* layer, int32_t position);
