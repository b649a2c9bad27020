// How gadgets answer the pointer and the keyboard. The dispatch on the gadget's kind
// is in gadget_input.cpp; each kind's own behaviour lives with its drawing in
// gadget_<kind>.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "gui/elements.h"

// The left button went down on an enabled gadget of the active request.
void guiPressGadget(GuiGadget* g, int32_t x, int32_t y);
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

// Kind by kind.
void guiButtonActivate(GuiGadget* g);
void guiCheckBoxActivate(GuiGadget* g);
void guiTabActivate(GuiGadget* g);

void guiSliderPress(GuiGadget* g, int32_t x);
void guiSliderDrag(GuiGadget* g, int32_t x);
void guiSliderRelease(GuiGadget* g);
void guiSliderCancel(GuiGadget* g);
bool guiSliderKey(GuiGadget* g, uint16_t code);
void guiSliderStep(GuiGadget* g, int32_t delta);  // reports event 2 when the value moved
// Where the knob is on the screen (scripts drag it).
GuiRect guiSliderKnobRect(const GuiGadget* g);
// Value shown for a slider (formatter, callback or format).
std::u16string guiSliderValueText(const GuiGadget* g, int32_t value);

void guiPopupOpen(GuiGadget* g);
bool guiPopupKey(GuiGadget* g, uint16_t code);

bool guiFieldKey(GuiGadget* g, uint16_t code, uint32_t qualifiers);
bool guiFieldText(GuiGadget* g, const std::u16string& text);
void guiFieldPress(GuiGadget* g, int32_t x);
// Sets a string gadget's text, cut to its longest length (and logged when cut).
void guiFieldSetText(GuiGadget* g, const std::u16string& text);

void guiListPress(GuiGadget* g, int32_t y);
bool guiListKey(GuiGadget* g, uint16_t code);
void guiListScroll(GuiGadget* g, int32_t rows);
void guiListSelect(GuiGadget* g, int32_t row, bool report);
// The screen rectangle of a row, scrolled into view first (scripts click rows).
GuiRect guiListRowRect(GuiGadget* g, int32_t row);

void guiPicturePress(GuiGadget* g, int32_t x, int32_t y);
void guiPictureDrag(GuiGadget* g, int32_t x, int32_t y);
void guiPictureRelease(GuiGadget* g);
