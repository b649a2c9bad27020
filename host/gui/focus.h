// The keyboard focus: one gadget of the active request, shown with a ring, moved
// with Tab and Shift+Tab or by clicking.
#pragma once

#include "gui/elements.h"

bool guiFocusable(const GuiGadget* g);
// Gives g the focus of its request (null clears it) and redraws both gadgets.
void guiSetFocus(GuiRequest* request, GuiGadget* g);
GuiGadget* guiFocusedGadget(GuiRequest* request);
// Tab order is creation order.
void guiMoveFocus(GuiRequest* request, bool backwards);
