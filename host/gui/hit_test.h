// Which gadget lies under a screen point.
#pragma once

#include <cstdint>

#include "gui/elements.h"

// The topmost visible gadget of the request at (x, y), disabled ones included;
// later panels and later gadgets lie over earlier ones. Null over none.
GuiGadget* guiGadgetAt(GuiRequest* request, int32_t x, int32_t y);
// The innermost panel of the request at (x, y); null off the request.
UgPanel* guiPanelAt(GuiRequest* request, int32_t x, int32_t y);
// True when (x, y) lies on the request: anywhere for a full-screen one, inside the
// frame for a dialog.
bool guiRequestContains(const GuiRequest* request, int32_t x, int32_t y);
