// The pointer: its position in screen pixels, and the relative mode in which the
// operator places it freely and reads motion as offsets from where it put it.
#include "gui/backend.h"
#include "gui/gui_state.h"
#include "gui/virtual_slider.h"
#include "host/ug.h"

void ugVirtualPointerOn(int32_t) {
  guiState().virtualPointer = true;
  guiBackend().pointerMode(true);
}

void ugVirtualPointerOff(int32_t) {
  GuiState& s = guiState();
  s.virtualPointer = false;
  if (!guiVirtualSliderActive()) guiBackend().pointerMode(false);
  guiBackend().warpPointer(s.pointerX, s.pointerY);
}

void ugMoveVirtualPointer(int32_t x, int32_t y) {
  GuiState& s = guiState();
  s.pointerX = x;
  s.pointerY = y;
  if (!s.virtualPointer) guiBackend().warpPointer(x, y);
}

int32_t ugGetPointerPos(int16_t* x, int16_t* y) {
  if (!x || !y) return -1;
  *x = static_cast<int16_t>(guiState().pointerX);
  *y = static_cast<int16_t>(guiState().pointerY);
  return 0;
}
