// Decoded frames into host pixels.
#pragma once

#include <cstdint>

#include "host/op.h"
#include "media/view.h"

struct AVFrame;

// The frame scaled to the view's size as YUVA words (the type-1 layout): studio
// range, BT.601, RGB colours converted exactly as ugRGB2YUV does; false on failure.
bool mediaFrameToWords(const AVFrame* frame, const PixelView& out);
// The frame's rows parity, parity + 2, ... as those words, straight into the field,
// when the frame is planar 8-bit YUV as wide as the field and twice as high (the rows
// mediaFrameToWords would give, with no frame in between); false, with the field
// untouched, for any other frame.
bool mediaFrameFieldToWords(const AVFrame* frame, int32_t parity, const PixelView& field);
// A new picture of the frame at its own size (shrunk to fit when a host picture
// cannot be that large) with its pixel aspect: type 1, or a type-3 mask taken from
// the alpha when some pixel is not opaque and from the luminance otherwise (black
// 0 outside, white 255 inside). Null on failure.
Image* mediaFrameToImage(const AVFrame* frame, int32_t type, int32_t flags);
