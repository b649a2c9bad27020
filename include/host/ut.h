// Host title library.
//
// Draws text in a font at a size, with a style record (face, edge, shadow, texture),
// into a new type-1 picture, and offers the host's style requester. Sizes are the
// library's own unit.
//
// The request records hold addresses and were laid out for 32-bit addresses; here
// they keep the order and meaning of their fields, not their byte offsets.
#pragma once

#include <cstdint>

#include "host/op.h"
#include "host/xc.h"

// Text style record, stored whole in files. Its layout is the library's; the offsets
// below are those a default style is written at.
struct UtStyle {
  uint8_t bytes[1360];
};
static_assert(sizeof(UtStyle) == 1360);

constexpr int32_t kUtStyleMagicOffset = 0;          // 4 bytes "SAH1"
constexpr int32_t kUtStyleFaceColourOffset = 12;    // 32-bit YUVA word
constexpr int32_t kUtStyleShadowColourOffset = 40;  // 32-bit YUVA word
constexpr int32_t kUtStyleTextureSizeOffset = 460;  // 32-bit size of the texture name
constexpr int32_t kUtStyleTextureOffset = 576;      // 112-byte media name record (tx.h)

struct UtTextRequest {
  uint32_t size;  // sizeof(UtTextRequest)
  const XChar* text;
  const XChar* font;
  int32_t textSize;
  int32_t textFlags;  // 1
  const UtStyle* style;
  uint32_t reserved24;
  uint32_t result[3];  // out, for the caller to hand back unread
  int16_t box[4];      // out
  uint8_t reserved48[24];
};

// A new type-1 picture of the text, or null. The caller frees it.
Image* utTextImageStyle(UtTextRequest* request);

// A new copy of the host's current style, or null. Freed with utFreeSaveStyle.
UtStyle* utAllocSaveStyle();
void utFreeSaveStyle(UtStyle* style);

constexpr uint32_t kUtStyleCancelled = 0x1;  // UtStyleRequest::resultFlags

struct UtStyleRequest {
  uint32_t size;  // sizeof(UtStyleRequest)
  const XChar* text;  // sample text
  const XChar* font;
  int32_t textSize;
  int32_t textFlags;  // 1
  UtStyle* style;     // in and out
  uint32_t reserved24;
  int32_t requestFlags;  // 1
  uint32_t resultFlags;  // out: kUtStyleCancelled
  uint32_t reserved36[3];
};

// Lets the user edit the style in place; 0 when the requester ran (then see
// resultFlags).
int32_t utStyleRequest(UtStyleRequest* request);
