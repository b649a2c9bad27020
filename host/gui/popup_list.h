// The drop-down list of an open popup, drawn over everything with the screen beneath
// saved; it takes the pointer and the keyboard until an entry is chosen or it closes.
#pragma once

#include <cstdint>

#include "gui/geometry.h"

bool guiPopupIsOpen();
void guiPopupClose();
void guiPopupListMotion(int32_t x, int32_t y);
// A press: inside, the entry is chosen; outside, the list closes.
void guiPopupListPress(int32_t x, int32_t y);
// Arrows move the highlight, Enter or Space choose, Escape closes. Always consumed.
void guiPopupListKey(uint16_t code);
// The screen rectangle of entry i of the open list (empty when none), for scripts.
GuiRect guiPopupEntryRect(int32_t i);
