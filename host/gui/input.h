// Input as the backends deliver it, before the toolkit turns it into messages.
#pragma once

#include <cstdint>
#include <string>

enum class GuiInputKind {
  kPointerMove,   // x, y: the pointer's new screen position
  kPointerNudge,  // x, y: relative motion (relative pointer mode)
  kButtonDown,    // button (1 left, 2 right, 3 middle), clicks, at the pointer
  kButtonUp,
  kKeyDown,       // key (a host key code), qualifiers (keys.h)
  kKeyUp,
  kText,          // text typed (after the key that typed it)
  kClose,         // the window's close button, or Escape outside of any gadget
  kWheel,         // y: steps, positive away from the user
  kResize,        // x, y: the screen's new size
};

struct GuiInput {
  GuiInputKind kind = GuiInputKind::kPointerMove;
  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 1;
  int32_t clicks = 1;
  uint16_t key = 0;
  uint32_t qualifiers = 0;
  std::u16string text;
};

void guiHandleInput(const GuiInput& input);
