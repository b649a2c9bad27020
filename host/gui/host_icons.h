// The host's own GUI images (resources/gui/icons.txt), numbered as ugGetGuiResource
// numbers them. Besides the images the operator asks for, the toolkit draws its
// ticks, chevrons and requester symbols from the same table.
#pragma once

#include <cstdint>

#include "host/res.h"

enum GuiHostIcon : int32_t {
  kGuiIconTick = 100,
  kGuiIconChevronDown = 101,
  kGuiIconChevronLeft = 102,
  kGuiIconChevronRight = 103,
  kGuiIconQuestion = 104,
  kGuiIconInformation = 105,
  kGuiIconFolder = 106,
  kGuiIconFile = 107,
  kGuiIconChevronUp = 108,
};

// Null when the table or the number is missing (logged once).
const ResImage* guiHostIcon(int32_t number);
