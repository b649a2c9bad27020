// The toolkit's module-wide state, kept in one record so that a test can start afresh
// with guiResetState().
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gui/elements.h"
#include "gui/geometry.h"

struct GuiBackend;

// What the pointer or keyboard is doing with a gadget right now.
struct GuiInteraction {
  int32_t clicks = 1;                            // of the press being handled: 2 double
  UgElementHandle pressed = kUgNoElement;        // a button held down
  bool pressedInside = false;
  UgElementHandle sliderDrag = kUgNoElement;     // a slider knob being dragged
  int32_t sliderBefore = 0;                      // its value at the press, for cancel
  int32_t sliderGrab = 0;                        // pointer offset into the knob
  UgElementHandle virtualSlider = kUgNoElement;  // an activated virtual slider
  int32_t virtualBefore = 0;
  UgElementHandle cropDrag = kUgNoElement;       // a crop rectangle being dragged
  int32_t cropMode = 0;                          // see gadget_picture.cpp
  GuiRect cropStart;
  int32_t cropPressX = 0;
  int32_t cropPressY = 0;
};

// The drop-down list of an open popup.
struct GuiOpenPopup {
  UgElementHandle popup = kUgNoElement;
  int32_t highlight = -1;
  GuiRect rect;                     // screen
  std::vector<uint32_t> saveUnder;  // the screen beneath the list
};

struct GuiTooltip {
  UgElementHandle gadget = kUgNoElement;  // under the pointer
  uint64_t since = 0;                     // when the pointer came to rest there (ms)
  bool shown = false;
  GuiRect rect;
  std::vector<uint32_t> saveUnder;
};

// An answer for the next requester, from a script or a test: a verb ("ok",
// "cancel", "button", "file", ...) and its words.
struct GuiAnswer {
  std::string verb;
  std::vector<std::string> args;
};

struct GuiState {
  std::vector<uint32_t> screen;  // screen words, width x height
  int32_t width = 0;
  int32_t height = 0;

  std::vector<std::unique_ptr<GuiRequest>> requests;  // bottom to top; the last is active
  std::unordered_map<UgElementHandle, GuiGadget*> gadgets;
  std::unordered_set<const UgPanel*> panels;

  int32_t refreshHolds = 0;
  GuiRect dirty;  // drawn but not shown yet

  int32_t pointerX = 0;
  int32_t pointerY = 0;
  bool virtualPointer = false;

  GuiInteraction interaction;
  GuiOpenPopup popup;
  GuiTooltip tooltip;
  std::set<uint16_t> keysReported;  // keys whose press went out as a key message

  uint32_t bufferColour = 0xFFFFFFFF;  // ugSetColorRGB, 0xRRGGBBAA
  std::deque<GuiAnswer> answers;       // for the next requesters, oldest first

  GuiBackend* backend = nullptr;  // null: headless
  std::function<bool()> waitWatch;  // guiWatchWaits
};

GuiState& guiState();
// Removes every request and panel and forgets all input; the backend stays.
void guiResetState();
// Makes the screen buffer match the session's screen size (cleared when it changes).
void guiSyncScreenSize();
