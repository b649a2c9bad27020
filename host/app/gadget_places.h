// Where gadgets lie on the screen, printed for a program that sends real input to
// the window (the real-window test) and must know where to point.
#pragma once

#include <vector>

#include "gui/gui_host.h"

// "place X Y W H NAME" per gadget, in screen pixels, then a flush.
void printPlaces(const std::vector<GuiPlace>& places);
