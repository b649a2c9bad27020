// What the toolkit needs from the thing that shows the screen and delivers input:
// an SDL window for people, or the headless backend for tests and scripts.
#pragma once

#include <cstdint>

#include "gui/geometry.h"

struct GuiBackend {
  const char* name;
  // Shows the area of the screen buffer.
  void (*present)(const GuiRect& area);
  // Feeds input to guiHandleInput. waitMs 0 takes only what has already arrived;
  // otherwise waits up to waitMs (-1: as long as it takes) for something to handle.
  // False when nothing was handled (headless: nothing more will ever come).
  bool (*pump)(int32_t waitMs);
  void (*pointerMode)(bool relative);
  void (*warpPointer)(int32_t x, int32_t y);
  void (*pointerShape)(bool busy);
  // While the effect plays: takes a waiting key press or click and says so; any
  // other input waiting is handled as usual.
  bool (*takeStopRequest)();
  bool interactive;  // a person watches: paced playback, tooltips
};

// The window when one is open, else the headless backend.
GuiBackend& guiBackend();
