// Lists, as the host's requesters use them.
#pragma once

#include <cstdint>

#include "gui/elements.h"

// Selects row (clamped to the rows) and scrolls it into view; reports it (event 2)
// when asked and the selection moved.
void guiListSelect(GuiGadget* g, int32_t row, bool report);
// The screen rectangle of a row, scrolled into view first (scripts click rows).
GuiRect guiListRowRect(GuiGadget* g, int32_t row);
