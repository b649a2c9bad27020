// Host requesters.
//
// Requests (a full-screen screen or a dialog panel that delivers its messages into a
// caller's queue) and the host's ready-made modal requesters: texts, files, colours,
// key entry, fonts, picture crops and the archive action. Every call returns 0 on
// success and non-zero (-1) on failure; the user's answer is in the record.
//
// Records that hold addresses were laid out by the host for 32-bit addresses; here
// they keep their fields' order and meaning, not their byte offsets and sizes.
#pragma once

#include <cstdint>

#include "host/msgq.h"
#include "host/op.h"
#include "host/ug.h"
#include "host/xc.h"

// ---------------------------------------------------------------------------
// Requests

enum UreqRequestFlags : uint32_t {
  kUreqOkOnly = 14,        // dialog with an OK button
  kUreqOkCancel = 30,      // dialog with OK and Cancel
  kUreqFullScreen = 0x20C0,  // the editor's screen: no buttons, no frame
};

// Zeroed by the caller, then width, height, queue, flags and title set.
struct UreqRequest {
  UgPanel* panel;  // out: parent of the request's gadgets
  uint32_t reserved4;
  int16_t width;
  int16_t height;
  MsgQ* queue;  // receives the request's messages (kUgMessageSize each)
  uint32_t flags;  // UreqRequestFlags
  const XChar* title;
  uint32_t reserved24[6];
  UgElementHandle okElement;      // out
  UgElementHandle cancelElement;  // out
  uint32_t reserved56;
};

// Shows the request; it becomes the active one (see ugMsgQReceive).
int32_t ureqCreateRequest(UreqRequest* request);
// Removes it with all its panels; the queue stays the caller's.
int32_t ureqDeleteRequest(UreqRequest* request);

// ---------------------------------------------------------------------------
// Text requester

// Low bits: the buttons shown; the other bits add to them.
enum UreqTextFlags : uint32_t {
  kUreqTextOneButton = 0x1,     // OK; answer 1
  kUreqTextTwoButtons = 0x3,    // OK and Cancel; answers 1 and 2
  kUreqTextThreeButtons = 0x7,  // answers 1, 2, 3
  kUreqTextQuestion = 0x40,
  kUreqTextButtonKeys = 0x800,  // buttonKeys hold the buttons' key codes
};

struct UreqTextRecord {
  uint32_t reserved0;
  const XChar* title;
  const XChar* text;
  uint32_t reserved12;
  const XChar* text2;  // a further line, or null
  uint32_t flags;      // UreqTextFlags
  uint32_t reserved24;
  int32_t answer;  // out: number of the button chosen, from 1
  uint32_t buttonKeys[3];
};

// Returns -1 on failure.
int32_t ureqTextRequest(UreqTextRecord* record);

// ---------------------------------------------------------------------------
// File requester

enum UreqFileMode : int32_t {
  kUreqFileLoad = 1,
  kUreqFileSave = 2,
  kUreqFileDelete = 3,
};

constexpr int32_t kUreqFileCancelled = 2;  // UreqFileRecord::result

struct UreqFileRecord {
  const XChar* title;
  const char* directory;  // full path of the folder shown
  uint32_t reserved;
  int32_t mode;  // UreqFileMode
  char* name;    // out: chosen file name in the folder, without extension
  int16_t nameSize;
  char* entry;  // text of the name entry field
  int16_t entrySize;
  int32_t result;  // out: kUreqFileCancelled, or the choice was made
};

int32_t ureqFileRequest(UreqFileRecord* record);

// ---------------------------------------------------------------------------
// Colour requester

enum UreqPaletteMode : int32_t {
  kUreqPaletteArea = 2,  // area colours
  kUreqPaletteLine = 3,  // border and shadow colours, with kUreqPaletteLineExtra
};

constexpr int16_t kUreqPaletteLineExtra = 25600;

struct UreqPaletteRecord {
  uint32_t reserved0;
  int32_t mode;     // UreqPaletteMode
  uint32_t colour;  // in and out: YUVA word
  int16_t extra;
  int16_t reserved14;
  int32_t chosen;  // out: 1 when a colour was chosen
};
static_assert(sizeof(UreqPaletteRecord) == 20);

int32_t ureqPaletteRequest(UreqPaletteRecord* record);

// ---------------------------------------------------------------------------
// Key (text entry) requesters

constexpr int32_t kUreqKeyText = 16;  // mode of both key records

struct UreqKeyRecord {
  uint32_t reserved0;
  int32_t mode;  // kUreqKeyText
  XChar* text;   // in and out; holds maxLength characters and the terminator
  int16_t maxLength;
  int16_t reserved14;
  int32_t confirmed;  // out: 1 on OK
};

struct UreqKeyExtRecord {
  uint32_t reserved0;
  int32_t mode;  // kUreqKeyText
  XChar* text;   // in and out; holds maxLength characters and the terminator
  int16_t maxLength;
  int16_t reserved14;
  const XChar* font;  // the text is edited in this font
  int32_t confirmed;  // out: 1 on OK
};

int32_t ureqKeyRequest(UreqKeyRecord* record);

// Optional: reached only through nxsSymFind(kUreqKeyRequestExtName), which yields a
// UreqKeyRequestExtFn or null on hosts without it.
constexpr const char* kUreqKeyRequestExtName = "ureqKeyRequestExt";
using UreqKeyRequestExtFn = int32_t (*)(UreqKeyExtRecord* record);
int32_t ureqKeyRequestExt(UreqKeyExtRecord* record);

// ---------------------------------------------------------------------------
// Font requester

struct UreqFontRecord {
  uint32_t reserved0;
  int16_t sampleSize;  // the editor passes 150
  int16_t reserved6;
  const XChar* font;  // current font name
  int32_t confirmed;  // out: 1 on OK
  XChar* chosen;      // out: chosen font name
  int16_t maxLength;  // of chosen, without the terminator
  int16_t reserved22;
};

int32_t ureqFontRequestExt(UreqFontRecord* record, int32_t flags);

// ---------------------------------------------------------------------------
// Picture crop requester

struct UreqImageRecord {
  int16_t minWidth;  // smallest crop the user may draw; the editor passes 10, 10
  int16_t minHeight;
  int16_t maxWidth;  // the editor passes 999, 999
  int16_t maxHeight;
  int16_t left;  // in and out: the crop rectangle in picture pixels
  int16_t top;
  int16_t width;
  int16_t height;
  const Image* picture;  // type 1; stays the caller's
  int32_t pictureAspect;  // per mille
  int32_t screenAspect;   // per mille
  int32_t confirmed;      // out: 1 when the user confirmed
};

int32_t ureqImageRequest(UreqImageRecord* record);

// ---------------------------------------------------------------------------
// Archive requester

enum UreqArchiveAction : int32_t {
  kUreqArchiveLoad = 4,
  kUreqArchiveSave = 5,
  kUreqArchiveDelete = 6,
};

struct UreqArchivesRecord {
  uint32_t reserved0;  // 0
  int32_t action;      // out: UreqArchiveAction, or anything else for none
};
static_assert(sizeof(UreqArchivesRecord) == 8);

int32_t ureqArchivesRequest(UreqArchivesRecord* record);
