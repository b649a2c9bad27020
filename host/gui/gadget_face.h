// What the gadget kinds share when drawn: the face of buttons in their states, the
// focus ring, sunken fields and the place of a gadget's label.
#pragma once

#include <cstdint>

#include "gui/elements.h"
#include "gui/geometry.h"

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
// A sunken field (text fields, tracks, lists), and the space between its edge and
// the text in it.
void guiDrawField(const GuiRect& r, bool disabled, const GuiRect& clip);
int32_t guiFieldPadding();
// The rectangle left of the gadget where its label stands (screen), empty without one.
GuiRect guiLabelRect(const GuiGadget* gadget);
