// From the pictures the operator composes to frames of the project's format.
//
// The operator draws a frame in square pixels: a project whose pixels are not square
// (pixel aspect other than 1000) gets pictures of another size, 720 x 404 for a
// 720 x 576 frame at 1422. The outputs hold frames of the format itself, so the host
// scales the pictures back to it, field by field when the format is interlaced so
// that the two moments of a frame stay apart.
#pragma once

#include "core/session.h"
#include "host/op.h"

// The size the operator composes a frame of this format at (its square-pixel size).
void squarePixelSize(const HostFormat& format, int32_t* width, int32_t* height);

// Whether fields of this picture's size make a frame of the format as they are.
bool fieldsMakeAFrame(const Image* field, const HostFormat& format);

// The frame of the two fields (first field's lines on top) at the format's size and
// pixel aspect; a new picture, or null when no memory. Fields that already make a
// frame of the format's size are interleaved as they are, word for word.
Image* formatFrame(const Image* firstField, const Image* secondField, const HostFormat& format);
