// The 44-byte messages the toolkit delivers into a request's queue.
#pragma once

#include <cstdint>

#include "gui/elements.h"

void guiPostKey(GuiRequest* request, uint16_t code, uint32_t qualifier);
// Pointer motion; a motion still waiting in the queue is replaced by the newer one.
void guiPostPointer(GuiRequest* request, int32_t x, int32_t y);
void guiPostButton(GuiRequest* request, int32_t button, int32_t x, int32_t y);
void guiPostGadget(GuiRequest* request, UgElementHandle element, uint16_t event, int32_t value);
// Kind 5, screen-size news: the screen is now width x height. A news still waiting in
// the queue is replaced by the newer one, as a window resized by dragging sends many.
void guiPostScreenSize(GuiRequest* request, int32_t width, int32_t height);
// Kind 6: the window or dialog is to close.
void guiPostClose(GuiRequest* request);
// Posts the gadget's own message on its request's queue.
void guiPostGadgetChange(const GuiGadget* gadget, uint16_t event, int32_t value);
