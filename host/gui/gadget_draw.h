// Drawing the retained elements onto the screen: whole panel trees, requests and
// single gadgets, each by its kind's record (gadget_kind.h).
#pragma once

#include <cstdint>

#include "gui/elements.h"
#include "gui/geometry.h"

// The panel with its boxes, texts, gadgets and children, limited to clip (screen).
void guiDrawPanelTree(UgPanel* panel, const GuiRect& clip);
// What lies under the panel's gadgets within clip: the background (of the nearest
// panel that paints one) and the group boxes and text lines on the way down.
void guiDrawPanelBackdrop(UgPanel* panel, const GuiRect& clip);
// A request: its frame, title and panels.
void guiDrawRequest(GuiRequest* request);
// Draws the gadget (and its label) again where it stands, now.
void guiDrawGadget(GuiGadget* gadget);
// The colour a panel's area is filled with.
uint32_t guiPanelBackground(const UgPanel* panel);
