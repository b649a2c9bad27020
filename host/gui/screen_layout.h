// Placing requests on the screen: full-screen requests cover it, dialogs sit in its
// middle with a title bar above and their buttons below the caller's part.
#pragma once

#include <cstdint>

#include "gui/elements.h"

// Sizes the dialog's frame around its content and centres it; moves its buttons.
void guiPlaceDialog(GuiRequest* request);
// Draws the request for the first time (dialogs save the screen beneath first).
void guiShowRequest(GuiRequest* request);
// The screen took a new size (the window was resized): the session follows, every
// request is placed and drawn again.
void guiResizeScreen(int32_t width, int32_t height);
