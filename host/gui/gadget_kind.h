// What each kind of gadget does, as one record of functions per kind. Every kind
// lives in its own gadget_<kind>.cpp with its drawing and its input and knows no
// other kind; the dispatch in gadget_draw.cpp and gadget_input.cpp finds the record
// by the gadget's kind (gadget_kinds.h). A function left null means the kind has no
// behaviour of its own there and the common one applies (said at each field). Each
// kind's file defines its record as `extern const`, named kGui<Kind>Kind.
#pragma once

#include <cstdint>
#include <string>

#include "gui/elements.h"

struct GuiGadgetKind {
  // Draws the gadget into r, its screen rectangle, within clip; its label and what
  // lies beneath it are drawn already.
  void (*draw)(GuiGadget* g, const GuiRect& r, const GuiRect& clip);
  // The left button went down at (x, y) on the enabled gadget, which has the focus
  // when it takes it. Null: guiHoldPressed, held like a button until the release.
  void (*press)(GuiGadget* g, int32_t x, int32_t y);
  // What a click (or the gadget's shortcut) does on the enabled gadget. Null: nothing.
  void (*activate)(GuiGadget* g);
  // A key for the enabled, focused gadget; true when it used it. Null: Space
  // activates the gadget (guiKeyActivates).
  bool (*key)(GuiGadget* g, uint16_t code, uint32_t qualifiers);
  // Wheel steps over the enabled gadget; true when used. Null: not used.
  bool (*wheel)(GuiGadget* g, int32_t steps);
  // Typed text for the enabled, focused gadget; true when used. Null: not used.
  bool (*text)(GuiGadget* g, const std::u16string& text);
  // While the gadget holds the pointer by a drag of its own (a slider knob, a crop):
  // motion, the release, and a cancel that puts back what the drag changed.
  void (*drag)(GuiGadget* g, int32_t x, int32_t y);
  void (*release)(GuiGadget* g);
  void (*cancel)(GuiGadget* g);
};
