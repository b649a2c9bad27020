// Help texts shown beside a gadget once the pointer has rested on it for a moment
// (only in a window a person watches).
#pragma once

#include <cstdint>

void guiTooltipPointer(int32_t x, int32_t y);
// Called while waiting for input; shows the help when its moment has come.
void guiTooltipTick();
void guiTooltipHide();
