// What other parts of the host ask of a string gadget.
#pragma once

#include <string>

#include "gui/elements.h"

// Sets a string gadget's text, cut to its longest length (and logged when cut), with
// the cursor at its end.
void guiFieldSetText(GuiGadget* g, const std::u16string& text);
