// Requests to the host's title library for a picture of a layer's text.
#pragma once

#include <cstdint>

#include "composition.h"
#include "host/op.h"

// The size whose picture the operator measures to find the size for a width.
constexpr int32_t kProbeTextSize = 100;

// What the title library reports beside a picture, kept for the caller unread.
struct TextPictureInfo {
  uint32_t result[3];
  int16_t box[4];  // -1 each unless a picture came back
};

// The layer's text in its font and style at `size`; info (may be null) takes the
// library's words. Null when the text is empty, and (logged) when the library draws
// nothing.
Image* requestTextPicture(const Layer* layer, int32_t size, TextPictureInfo* info);
// The width of the layer's text at the probe size, or 0 when it cannot be drawn.
int32_t probeTextWidth(const Layer* layer);
// The size at which the text is `width` pixels wide, from its probe width:
// int(width / probe width x 100), truncated.
inline int32_t sizeForWidth(double width, int32_t probeWidth) {
  return static_cast<int32_t>(width / probeWidth * kProbeTextSize);
}
