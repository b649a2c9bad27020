// Drawing the retained elements onto the screen: whole panel trees, single gadgets,
// and the face every button-like gadget shares.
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

enum class GuiFace { kNormal, kPressed, kSelected, kDisabled };
// The face a gadget shows in its present state (pressed, selected, disabled).
GuiFace guiGadgetFace(const GuiGadget* gadget);
// A rounded button face, with the focus ring when the gadget has the keyboard.
void guiDrawFace(const GuiRect& r, GuiFace face, const GuiRect& clip);
void guiDrawFocusRing(const GuiRect& r, const GuiRect& clip);
bool guiGadgetHasFocus(const GuiGadget* gadget);
// Text and icon colours for a face.
uint32_t guiFaceText(GuiFace face);
uint32_t guiFaceIconOpacity(GuiFace face);
// A sunken field (text fields, tracks, lists).
void guiDrawField(const GuiRect& r, bool disabled, const GuiRect& clip);
// The rectangle left of the gadget where its label stands (screen), empty without one.
GuiRect guiLabelRect(const GuiGadget* gadget);

// Per kind, in the gadget_*.cpp files; r is the gadget's screen rectangle.
void guiDrawButton(GuiGadget* g, const GuiRect& r, const GuiRect& clip);
void guiDrawCheckBox(GuiGadget* g, const GuiRect& r, const GuiRect& clip);
void guiDrawSlider(GuiGadget* g, const GuiRect& r, const GuiRect& clip);
void guiDrawPopup(GuiGadget* g, const GuiRect& r, const GuiRect& clip);
void guiDrawTextGadget(GuiGadget* g, const GuiRect& r, const GuiRect& clip);
void guiDrawStringGadget(GuiGadget* g, const GuiRect& r, const GuiRect& clip);
void guiDrawTab(GuiGadget* g, const GuiRect& r, const GuiRect& clip);
void guiDrawList(GuiGadget* g, const GuiRect& r, const GuiRect& clip);
void guiDrawPicture(GuiGadget* g, const GuiRect& r, const GuiRect& clip);
