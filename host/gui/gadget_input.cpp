/*
 * Routes pointer, key, text and wheel input to the functions in the record of the gadget's kind,
 * and applies the common behaviour where the record leaves one null. A press notes the holding
 * gadget in the shared interaction state, and later motion, release or cancel looks it up there,
 * wherever the pointer is by then. A kind's own drag is asked before a plain held button.
 */
#include "gui/gadget_input.h"

#include "gui/focus.h"
#include "gui/gadget_draw.h"
#include "gui/gadget_kinds.h"
#include "gui/gui_state.h"
#include "gui/keys.h"
#include "gui/messages.h"

namespace {

const GuiGadgetKind& kindOf(const GuiGadget* g) { return guiGadgetKind(g->kind); }

// The gadget that holds the pointer by a drag of its own, or null.
GuiGadget* dragging() {
  const GuiInteraction& in = guiState().interaction;
  if (GuiGadget* g = guiGadget(in.sliderDrag)) return g;
  return guiGadget(in.cropDrag);
}

}  // namespace

void guiPressGadget(GuiGadget* g, int32_t x, int32_t y) {
  // Focus moves first, so the drawing done by the press already sees the gadget focused.
  if (guiFocusable(g)) guiSetFocus(g->panel->request, g);
  const auto press = kindOf(g).press;
  (press ? press : guiHoldPressed)(g, x, y);
}

void guiHoldPressed(GuiGadget* g, int32_t, int32_t) {
  GuiInteraction& in = guiState().interaction;
  in.pressed = g->handle;
  in.pressedInside = true;
  guiDrawGadget(g);
}

bool guiPointerHeld(int32_t x, int32_t y) {
  if (GuiGadget* g = dragging()) {
    kindOf(g).drag(g, x, y);
    return true;
  }
  GuiInteraction& in = guiState().interaction;
  if (GuiGadget* g = guiGadget(in.pressed)) {
    const bool inside = guiGadgetScreenRect(g).contains(x, y);
    // Redraws only when the pointer crosses the gadget's edge, not on each motion.
    if (inside != in.pressedInside) {
      in.pressedInside = inside;
      guiDrawGadget(g);
    }
    return true;
  }
  return false;
}

bool guiReleaseHeld(int32_t x, int32_t y) {
  if (GuiGadget* g = dragging()) {
    kindOf(g).release(g);
    return true;
  }
  GuiInteraction& in = guiState().interaction;
  if (GuiGadget* g = guiGadget(in.pressed)) {
    // Cleared before the redraw, or guiGadgetFace would still give the pressed face.
    in.pressed = kUgNoElement;
    const bool inside = guiGadgetScreenRect(g).contains(x, y);
    guiDrawGadget(g);
    if (inside) guiActivateGadget(g);
    return true;
  }
  // No handle led to a gadget, so all three are dropped and cannot catch later motion.
  in.pressed = in.sliderDrag = in.cropDrag = kUgNoElement;
  return false;
}

bool guiCancelHeld() {
  if (GuiGadget* g = dragging()) {
    kindOf(g).cancel(g);
    return true;
  }
  GuiInteraction& in = guiState().interaction;
  if (GuiGadget* g = guiGadget(in.pressed)) {
    in.pressed = kUgNoElement;
    guiDrawGadget(g);
    return true;
  }
  return false;
}

void guiActivateGadget(GuiGadget* g) {
  if (g->disabled) return;
  if (const auto activate = kindOf(g).activate) activate(g);
}

void guiReportClick(GuiGadget* g) { guiPostGadgetChange(g, kUgEventChanged, 0); }

void guiTakeFocus(GuiGadget* g) { guiSetFocus(g->panel->request, g); }

void guiIgnorePress(GuiGadget*, int32_t, int32_t) {}

bool guiKeyActivates(GuiGadget* g, uint16_t code) {
  if (code != kGuiKeySpace) return false;
  guiActivateGadget(g);
  return true;
}

bool guiGadgetKey(GuiGadget* g, uint16_t code, uint32_t qualifiers) {
  if (g->disabled) return false;
  // A kind with its own key function gets Space too and must pass it to guiKeyActivates itself, as
  // popupKey does.
  const auto key = kindOf(g).key;
  return key ? key(g, code, qualifiers) : guiKeyActivates(g, code);
}

bool guiGadgetText(GuiGadget* g, const std::u16string& text) {
  const auto typed = kindOf(g).text;
  return !g->disabled && typed && typed(g, text);
}

bool guiGadgetWheel(GuiGadget* g, int32_t steps) {
  const auto wheel = kindOf(g).wheel;
  return !g->disabled && wheel && wheel(g, steps);
}
