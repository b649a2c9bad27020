// Host media library.
//
// Still images and animations of the host's image pool ($KVHOME/imagepool/...), named
// by 112-byte name records that the library fills in and reads back, and the media
// request with which the user picks one. Pictures handed out are new host images
// that the caller frees with opFreeImage.
#pragma once

#include <cstdint>

#include "host/op.h"

// Media name record. The caller stores it whole and never interprets it, except for
// the file path at kTxNamePathOffset.
struct TxName {
  uint8_t bytes[112];
};
static_assert(sizeof(TxName) == 112);

constexpr int32_t kTxNameKindOffset = 0;   // 32-bit kind tag written by the library
constexpr int32_t kTxNamePathOffset = 48;  // zero-terminated path relative to KVHOME
constexpr int32_t kTxNamePathSize = 64;    // bytes from kTxNamePathOffset to the end

struct TxAnim;     // opaque open animation
struct TxRequest;  // opaque media request

// The picture named, converted to type (kImageYUVA or kImageMask), or null when it
// cannot be read. flags 0, or 4 as for opAllocImage. A mask is the picture's alpha
// when some pixel is not opaque, else its luminance (black 0, white 255).
Image* txGetOpImage(const TxName* name, int32_t type, int32_t flags);

// Opens the animation (a GIF, APNG or video file, or a numbered image sequence:
// "walk_0001.png" when "walk_0002.png" exists, or "walk_%04d.png"); null when it
// cannot be read. reserved: null.
TxAnim* txOpenAnim(const TxName* name, void* reserved);
// rewind 1: the animation's first image, and reading goes on after it; 0: the next
// image, starting again at the first after the last. Null on failure.
Image* txGetAnimImage(TxAnim* anim, int32_t type, int32_t rewind, int32_t flags);
// reserved: null. 0 or -1.
int32_t txCloseAnim(TxAnim* anim, void* reserved);

// ---------------------------------------------------------------------------
// Media request

enum TxRequestKind : int32_t {
  kTxRequestStill = 0,
  kTxRequestAnim = 2,
};

constexpr int32_t kTxTypesMask = 4;         // txSetTypes: pictures usable as masks
constexpr uint32_t kTxOptionsBorder = 1;    // txAddOptions: a border picture is asked for
constexpr uint32_t kTxOptionsMask = 128;    // txAddOptions: a mask picture is asked for
constexpr int32_t kTxStatusChosen = 1;      // txGetStatus after a choice

// Null when no memory.
TxRequest* txAllocRequest(int32_t kind);
// The name the request starts from (a zeroed record for none).
int32_t txSetPrefs(TxRequest* request, const TxName* name);
int32_t txSetTypes(TxRequest* request, int32_t types);
int32_t txAddOptions(TxRequest* request, uint32_t options);
int32_t txSetAppProdNum(TxRequest* request, int32_t productNumber, int32_t flags);
// Runs the requester; 0 when it ran (then ask txGetStatus), else failure.
int32_t txRequest(TxRequest* request, int32_t flags);
// kTxStatusChosen when the user chose a picture.
int32_t txGetStatus(TxRequest* request);
// Writes the chosen name.
int32_t txGetPrefs(TxRequest* request, TxName* name);
void txFreeRequest(TxRequest* request);
