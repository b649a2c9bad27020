// The GUI host's own controls, for mo3 and the tests: which backend shows the
// screen, scripts and injected input for the headless one, screenshots.
//
// Headless is the default: nothing is shown, input comes from guiInject* and from
// scripts, and whenever the GUI waits with nothing left to do the waiting request
// is closed (a requester is cancelled, which is logged).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/geometry.h"
#include "gui/input.h"
#include "host/ug.h"

// Opens an SDL window of the session's screen size (smaller when the display is) and
// makes it the backend; the screen follows the window's size from then on.
bool guiOpenWindow(std::string* error);
void guiCloseWindow();
bool guiWindowOpen();

// Queues a script's steps (see gui/script.h) for the headless backend.
bool guiRunScriptFile(const std::string& path, std::string* error);
bool guiRunScriptText(const std::string& text, std::string* error);
int32_t guiScriptStepsLeft();
// Steps that could not be done since the last guiReset.
int32_t guiScriptErrors();

// Input as if it had just arrived; handled at the next wait or pump.
void guiInject(const GuiInput& input);
void guiInjectKey(uint16_t code, uint32_t qualifiers = 0);
void guiInjectClick(int32_t x, int32_t y, int32_t button = 1);
void guiInjectMove(int32_t x, int32_t y);
// A click on the middle of a gadget.
bool guiInjectClickOn(UgElementHandle element);
// Where a gadget lies on the screen, and a slider's knob, for driving a window from
// outside; false for an element that is no gadget (no slider).
bool guiGadgetPlace(UgElementHandle element, GuiRect* place);
bool guiSliderKnobPlace(UgElementHandle element, GuiRect* place);
// An answer for the next requester (or the one open now).
void guiQueueAnswer(const std::string& verb, const std::vector<std::string>& args = {});

// Runs `watch` whenever the GUI is about to wait for input, until it returns true.
void guiWatchWaits(std::function<bool()> watch);
// Every gadget of the active request under the name a script's click finds it by:
// its text, else its label, else its help text; a slider's knob also as "NAME knob".
// Gadgets without any of the three are left out.
struct GuiPlace {
  std::string name;
  GuiRect rect;  // screen pixels
  bool operator==(const GuiPlace& other) const {
    return name == other.name && rect.x == other.rect.x && rect.y == other.rect.y && rect.w == other.rect.w &&
           rect.h == other.rect.h;
  }
};
std::vector<GuiPlace> guiGadgetPlaces();

// The screen as a PNG file; false with a reason.
bool guiWriteScreenshot(const std::string& path, std::string* error);

// Back to an empty screen: every request gone, no input, no answers, no script.
void guiReset();
