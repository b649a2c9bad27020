// What other parts of the toolkit ask of a slider.
#pragma once

#include <cstdint>
#include <string>

#include "gui/elements.h"

// Where the knob is on the screen (scripts drag it).
GuiRect guiSliderKnobRect(const GuiGadget* g);
// Value shown for a slider (formatter, callback or format).
std::u16string guiSliderValueText(const GuiGadget* g, int32_t value);
