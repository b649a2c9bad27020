// How gadgets answer the pointer and the keyboard, each by its kind's record
// (gadget_kind.h), with what the kinds have in common: a gadget held like a button
// between press and release, and Space for a click.
#pragma once

#include <cstdint>
#include <string>

#include "gui/elements.h"

// The left button went down on an enabled gadget of the active request.
void guiPressGadget(GuiGadget* g, int32_t x, int32_t y);
// The common press: the gadget is held like a button, drawn pressed while the
// pointer stays on it, and activated by a release on it.
void guiHoldPressed(GuiGadget* g, int32_t x, int32_t y);
// While a gadget holds the pointer (a pressed button, a slider knob, a crop being
// dragged), motion and release go to it. False when none holds it.
bool guiPointerHeld(int32_t x, int32_t y);
bool guiReleaseHeld(int32_t x, int32_t y);
// Escape, close or the right button while a gadget holds the pointer: a slider goes
// back and reports the cancel. False when none holds it.
bool guiCancelHeld();
// What a click (or the gadget's shortcut) does.
void guiActivateGadget(GuiGadget* g);
// A key for the focused gadget; true when the gadget used it.
bool guiGadgetKey(GuiGadget* g, uint16_t code, uint32_t qualifiers);
// Typed text for the focused gadget (editable fields); true when used.
bool guiGadgetText(GuiGadget* g, const std::u16string& text);
// Wheel steps over a gadget (lists scroll, sliders step); true when used.
bool guiGadgetWheel(GuiGadget* g, int32_t steps);
// A click reported to the request: event 2 with value 0.
void guiReportClick(GuiGadget* g);
// An activation that gives the gadget the keyboard focus.
void guiTakeFocus(GuiGadget* g);
// A press that does nothing (the gadget takes only the focus).
void guiIgnorePress(GuiGadget* g, int32_t x, int32_t y);
// Space activates the gadget (and is used); any other key is not.
bool guiKeyActivates(GuiGadget* g, uint16_t code);
