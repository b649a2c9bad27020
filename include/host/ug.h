// Host GUI toolkit.
//
// Retained panels and gadgets drawn by the host onto its 32-bit screen, input
// delivered as 44-byte messages, layout metrics, the pointer, small drawing helpers
// for 16-bit buffers, and the colour conversions between 0xRRGGBBAA, YUVA words and
// screen words. Requests (the full-screen editor screen, dialogs) are in ureq.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/msgq.h"
#include "host/res.h"
#include "host/xc.h"

struct UgPanel;   // opaque; a request's panel, or one made by ugCreatePanel
struct UgGadExt;  // below

// Gadget element handle: the 32-bit value that kind-4 messages carry. 0 = none; a
// failed gadget creation returns 0, which never matches a message.
using UgElementHandle = int32_t;
constexpr UgElementHandle kUgNoElement = 0;

struct UgRect {
  int16_t x;
  int16_t y;
  int16_t width;
  int16_t height;
};

// ---------------------------------------------------------------------------
// Messages

constexpr int32_t kUgMessageSize = 44;
constexpr int32_t kUgWaitForever = -1;

enum UgMessageKind : uint16_t {
  kUgMsgKey = 1,
  kUgMsgPointerMoved = 2,
  kUgMsgButton = 3,
  kUgMsgGadget = 4,
  kUgMsgOther = 5,  // nothing for the operator, but for UgOtherPart's news
  kUgMsgClose = 6,  // window close; 7 means the same to the operator
  kUgMsgQuit = 7,
};

// Events of kind-4 messages from sliders; other gadgets send kUgEventChanged.
enum UgGadgetEvent : uint16_t {
  kUgEventPressed = 1,
  kUgEventChanged = 2,
  kUgEventReleased = 3,
  kUgEventCancelled = 4,  // value then holds the value from before the press
};

enum UgMouseButton : int16_t {
  kUgButtonLeft = 1,
};

// Key messages whose qualifier has this bit are key releases; the editor ignores them.
constexpr uint32_t kUgQualifierKeyUp = 0x800u;

#pragma pack(push, 1)
// The parts of a message after its first 12 bytes, by kind.
struct UgKeyPart {
  uint16_t code;       // 12: character code or a special key (UgKeyCode)
  uint32_t qualifier;  // 14
};
struct UgPointerPart {
  int16_t x;  // 12, screen pixels
  int16_t y;  // 14
};
struct UgButtonPart {
  int16_t button;  // 12: UgMouseButton
  int16_t x;       // 14
  int16_t y;       // 16
};
struct UgGadgetPart {
  UgElementHandle element;  // 12
  uint16_t event;           // 16: UgGadgetEvent
  uint16_t reserved;
  int32_t value;  // 20: slider value, check-box state (1 set), popup index
};

// Kind-5 news for a full-screen request.
enum UgOtherNews : uint16_t {
  kUgNewsScreenSize = 1,  // the screen has a new size (its window was resized)
};
struct UgOtherPart {
  uint16_t news;  // 12: UgOtherNews
  int16_t width;  // 14: the screen's new size
  int16_t height;
};

struct UgMessage {
  uint16_t kind;  // UgMessageKind
  uint8_t reserved[10];
  union {
    UgKeyPart key;
    UgPointerPart pointer;
    UgButtonPart button;
    UgGadgetPart gadget;
    UgOtherPart other;
    uint8_t raw[32];
  };
};
#pragma pack(pop)

static_assert(sizeof(UgMessage) == 44);
static_assert(offsetof(UgMessage, key.code) == 12);
static_assert(offsetof(UgMessage, key.qualifier) == 14);
static_assert(offsetof(UgMessage, pointer.y) == 14);
static_assert(offsetof(UgMessage, button.y) == 16);
static_assert(offsetof(UgMessage, gadget.event) == 16);
static_assert(offsetof(UgMessage, gadget.value) == 20);

// Waits for the next message of the active request (the one created last) and copies
// it into message. Returns the bytes received, 44 for a whole message; anything else
// is to be ignored and the call repeated. timeout: kUgWaitForever.
int32_t ugMsgQReceive(UgMessage* message, int32_t timeout);
// The queue that ugMsgQReceive reads now (the active request's). Owned by its creator.
MsgQ* ugGetOutputMsgQ();

// ---------------------------------------------------------------------------
// Key codes (16-bit in messages; in shortcuts the upper half holds qualifier bits)

enum UgKeyCode : uint16_t {
  kUgKeyDelete = 0xE002,
  kUgKeyConfirm = 0xE004,
  kUgKeyUp = 0xE005,
  kUgKeyDown = 0xE006,
  kUgKeyLeft = 0xE007,
  kUgKeyRight = 0xE008,
  kUgKeyInsert = 0xE009,
  kUgKeyHome = 0xE00A,
  kUgKeyEnd = 0xE00B,
  kUgKeyEscape = 0xE011,
  kUgKeyPlay = 0xE01C,
};

// Qualifier bits of shortcut codes (element attribute kUgAttrShortcut).
constexpr uint32_t kUgShortcutShift = 0x00010000u;
constexpr uint32_t kUgShortcutCtrl = 0x00020000u;
constexpr uint32_t kUgShortcutAlt = 0x00100000u;
constexpr uint32_t kUgShortcutBit30 = 0x40000000u;  // further qualifiers, bound by the host
constexpr uint32_t kUgShortcutBit31 = 0x80000000u;

// ---------------------------------------------------------------------------
// Flags

// Panels (ugCreatePanel): the editor's floating panels pass kUgPanelOverlay as the
// first flag word and kUgPanelOverlay2 as the second; a tab panel passes kUgPanelTabs
// as the first and 0 as the second.
constexpr uint32_t kUgPanelOverlay = 256;
constexpr uint32_t kUgPanelOverlay2 = 2048;
constexpr uint32_t kUgPanelTabs = 4096;

// Gadgets.
constexpr uint32_t kUgGadgetSelected = 0x1;  // toggle image button or tab shown selected
constexpr uint32_t kUgGadgetDisabled = 0x2;
constexpr uint32_t kUgTabLast = 0x4;                  // the last tab of a tab panel
constexpr uint32_t kUgImageButtonToggle = 0x20000;    // selected image in UgGadExt
constexpr uint32_t kUgTextValueField = 0x10000;       // text gadget shown as a value field
constexpr uint32_t kUgSliderValueText = 0x130000;     // shows its value (format or formatter)
constexpr uint32_t kUgSliderCallbackText = 0x1A0000;  // shows UgGadExt::valueCallback(value)
constexpr uint32_t kUgSliderVirtual = 0x30000;        // no picture; fed by pointer motion

// Element attributes (ugChangeElement).
enum UgAttribute : int32_t {
  kUgAttrPopupIndex = 27,   // 0-based
  kUgAttrSliderMin = 38,
  kUgAttrSliderMax = 39,
  kUgAttrSliderValue = 40,
  kUgAttrStringText = 42,   // const XChar*, copied
  kUgAttrText = 43,         // const XChar*, copied
  kUgAttrShortcut = 57,     // key code with qualifier bits
  kUgAttrCheckState = 60,   // 0 or 1; also the selected state of a toggle
  kUgAttrHelpTable = 80,    // ResStringTable* holding the help text
  kUgAttrHelpNumber = 82,   // number of the help text in that table
};

// Drawing.
constexpr int32_t kUgBoxStyleFrame = 4;   // ugDrawBoxNew style and shade of gadget
constexpr int32_t kUgBoxShadeFrame = 5;   // group frames
constexpr uint32_t kUgBoxTextLine = 529;  // ugBoxText: a requester's text line
constexpr uint32_t kUgBoxTextLabel = 82;  // ugBoxTextBuffer: a number label
constexpr int32_t kUgRectFillSolid = 3;   // ugRectFillBuffer mode
constexpr int32_t kUgGuiColourBackdrop = 19;  // ugGetNewGuiColorYUV: preview backdrop

// ugGetDefaultMonitor value whose 16-bit buffers hold 5-6-5 RGB pixels; buffers of
// every other monitor hold U, Y0, V, Y1 byte quadruples for pixel pairs.
constexpr int32_t kUgMonitorRgb565 = 1;

// ugGetScaledResImage2 mode: fit into size x size keeping the aspect.
constexpr int32_t kUgScaleFit = 4;

// ugGetTimeCodeType: 1 shows "000.00:00", anything else "00:00:00:00".
constexpr int32_t kUgTimeCodeCompact = 1;
// Characters (with the terminator) a value or time-code text buffer must hold.
constexpr int32_t kUgValueTextLength = 32;

// ---------------------------------------------------------------------------
// Gadget extension: settings for the next gadgets created with it

// Writes the text of a slider value into text (kUgValueTextLength characters); the
// signature of ugSliderCallbackFramesTime.
using UgSliderFormatter = int32_t (*)(int32_t value, XChar* text);
// Maps a slider value to the number shown (kUgSliderCallbackText).
using UgSliderValueCallback = int32_t (*)(int32_t value);

struct UgGadExt {
  const XChar* label;                   // label shown beside the gadget, or null
  int32_t valueTextWidth;               // pixels reserved for a slider's value text
  UgSliderValueCallback valueCallback;  // or null
  int32_t exclusiveGroup;               // 1: the check boxes form one exclusive group
  const ResImage* selectedImage;        // image of a toggle image button when selected
};

// A zeroed extension, or null. Freed with ugFreeGadExt once the gadgets are made.
UgGadExt* ugAllocGadExt();
void ugFreeGadExt(UgGadExt* ext);

// ---------------------------------------------------------------------------
// Panels and gadgets. Positions are relative to the panel; ext may be null.

// Panel or null. Parent: a request's panel or another panel.
UgPanel* ugCreatePanel(UgPanel* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                       uint32_t flags, uint32_t flags2);
// Removes the panel with its gadgets and child panels; their handles become invalid.
int32_t ugRemovePanel(UgPanel* panel);
// Screen rectangle of the panel; 0 or -1.
int32_t ugGetPanelRect(UgPanel* panel, UgRect* rect);
// The page panel below the tabs of a tab panel.
UgPanel* ugGetTabUserPanel(UgPanel* tabPanel);
// Height of a tab panel whose page is userHeight pixels high.
int32_t ugGetTabPanelHeightFromUserHeight(int32_t userHeight);

int32_t ugDrawBoxNew(UgPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t style, int32_t shade);
int32_t ugBoxText(UgPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height,
                  const XChar* text, uint32_t flags);

UgElementHandle ugAddImageButton(UgPanel* panel, int32_t x, int32_t y, int32_t width,
                                 int32_t height, const ResImage* image, uint32_t flags,
                                 const UgGadExt* ext);
UgElementHandle ugAddCheckBox(UgPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t state, uint32_t flags, const UgGadExt* ext);
// valueFormat (a printf format such as "%ld") is used when formatter is null.
UgElementHandle ugAddSlider(UgPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t minimum, int32_t maximum, int32_t value,
                            const XChar* valueFormat, UgSliderFormatter formatter,
                            uint32_t flags, const UgGadExt* ext);

struct UgPopupEntry {
  const XChar* text;      // or null for an image entry
  const ResImage* image;  // or null for a text entry
};

// The entries are copied.
UgElementHandle ugAddPopup(UgPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height,
                           const UgPopupEntry* entries, int32_t count, int32_t index,
                           uint32_t flags, const UgGadExt* ext);
UgElementHandle ugAddTextButton(UgPanel* panel, int32_t x, int32_t y, int32_t width,
                                int32_t height, const XChar* text, uint32_t flags,
                                const UgGadExt* ext);
UgElementHandle ugAddTextGadget(UgPanel* panel, int32_t x, int32_t y, int32_t width,
                                int32_t height, const XChar* text, uint32_t flags,
                                const UgGadExt* ext);
UgElementHandle ugAddStringGadget(UgPanel* panel, int32_t x, int32_t y, int32_t width,
                                  int32_t height, const XChar* text, int32_t maxLength,
                                  uint32_t flags, const UgGadExt* ext);
UgElementHandle ugAddTextTab(UgPanel* tabPanel, int32_t x, int32_t y, int32_t width,
                             int32_t height, const XChar* text, uint32_t flags,
                             const UgGadExt* ext);

// Sets one attribute (UgAttribute); value is a number, or a pointer for texts and
// tables. redraw 1 shows the change at once. 0 or -1.
int32_t ugChangeElement(UgPanel* panel, UgElementHandle element, int32_t attribute,
                        intptr_t value, int32_t redraw);
int32_t ugEnableElement(UgPanel* panel, UgElementHandle element);
int32_t ugDisableElement(UgPanel* panel, UgElementHandle element);
// Shows a toggle as selected.
int32_t ugActivateElement(UgPanel* panel, UgElementHandle element);
// From now on pointer motion arrives as kind-4 messages of the panel's virtual
// slider until that slider is released or cancelled.
int32_t ugActivateVirtualSlider(UgPanel* panel);

// ---------------------------------------------------------------------------
// Screen, refresh and layout metrics

int32_t ugGetScreenWidth();
int32_t ugGetScreenHeight();
// Pixel aspect of the screen, per mille.
int32_t ugGetPixelAspect();
int32_t ugGetDefaultMonitor();
// The screen: ugGetScreenWidth() x ugGetScreenHeight() 32-bit screen words.
uint32_t* ugGetVGAScreenAddress();
// Holds screen updates of the monitor; calls nest.
void ugDisableRefresh(int32_t monitor);
// Releases one hold; the last release shows everything changed meanwhile.
void ugEnableRefresh(int32_t monitor);
// Shows the inclusive screen rectangle x0, y0 .. x1, y1.
void ugRefresh(int32_t monitor, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Part of the screen not covered by the host's own bars; 0 or -1.
int32_t ugGetVisibleArea(UgRect* area);

// Pixel sizes for design units of the GUI.
int32_t ugConvertWidth(int32_t units);
int32_t ugConvertHeight(int32_t units);
int32_t ugConvertGadgetWidth(int32_t units);
int32_t ugGetFontHeightMonitor(int32_t monitor);
// Extra height of a gadget row beyond the font height.
int32_t ugGetAddHeight();
// Width in pixels of the text in the GUI font.
int32_t ugTextLength(const XChar* text);
int32_t ugGetTimeCodeType();
// Writes frames as the project's time code into text (kUgValueTextLength characters);
// also usable as a slider formatter. Returns the characters written.
int32_t ugSliderCallbackFramesTime(int32_t frames, XChar* text);

// ---------------------------------------------------------------------------
// Pointer

void ugBusyPointer();
void ugStandardPointer();
// Relative pointer mode: the pointer is hidden and may be placed freely. flags 0.
void ugVirtualPointerOn(int32_t flags);
void ugVirtualPointerOff(int32_t flags);
void ugMoveVirtualPointer(int32_t x, int32_t y);
// Screen pixels; 0 or -1.
int32_t ugGetPointerPos(int16_t* x, int16_t* y);

// ---------------------------------------------------------------------------
// Pictures and colours

// One of the host's own GUI images, owned by the host; null when unknown.
const ResImage* ugGetGuiResource(int32_t number);
// Image number of the table scaled for the screen to fit size x size (mode
// kUgScaleFit); owned by the table, freed by resFreeImages. Null on failure.
const ResImage* ugGetScaledResImage2(ResImageTable* table, int32_t number, int32_t size,
                                     int32_t flags, int32_t mode);

// 0xRRGGBBAA to a YUVA word in the type-1 pixel layout, alpha kept.
uint32_t ugRGB2YUV(uint32_t rgba);
// YUVA word to a screen word, with the GUI's colour boost.
uint32_t ugYUV2ARGB_ColorBoost(uint32_t yuva);
// A colour of the GUI's palette as a YUVA word.
uint32_t ugGetNewGuiColorYUV(int32_t colour);
// Colour of the following buffer drawing calls, 0xRRGGBBAA.
void ugSetColorRGB(uint32_t rgba);
// Buffers: bufferWidth x bufferHeight 16-bit pixels in the default monitor's format.
int32_t ugRectFillBuffer(uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                         int32_t y, int32_t width, int32_t height, int32_t mode);
int32_t ugBoxTextBuffer(uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                        int32_t y, int32_t width, int32_t height, const XChar* text,
                        uint32_t flags);
