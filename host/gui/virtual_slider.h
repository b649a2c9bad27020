// The virtual slider: an invisible slider that, once activated, turns horizontal
// pointer motion into changes of its value (one step per pixel, reported as event
// 2). A left click ends it with event 3; Escape, the right button or a close cancel
// it with event 4 and the value from before. Keys Left and Right step it, Enter ends
// it. While it runs the pointer is relative, so the screen's edge never stops it.
#pragma once

#include <cstdint>

#include "gui/elements.h"

// Activates the newest virtual slider of the panel; false when it has none.
bool guiVirtualSliderStart(UgPanel* panel);
bool guiVirtualSliderActive();
void guiVirtualSliderMotion(int32_t dx);
void guiVirtualSliderStep(int32_t delta);
// commit: event 3; else event 4 with the value put back.
void guiVirtualSliderFinish(bool commit);
