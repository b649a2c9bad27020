// Routing input: an open popup list or an activated virtual slider takes everything;
// then a gadget holding the pointer; then the gadget under the pointer, shortcuts and
// the focused gadget; whatever is left goes to the active request's queue as key,
// pointer, button or close messages.
#include "gui/input.h"

#include <algorithm>
#include <vector>

#include "gui/focus.h"
#include "gui/gadget_input.h"
#include "gui/gui_state.h"
#include "gui/hit_test.h"
#include "gui/keys.h"
#include "gui/messages.h"
#include "gui/popup_list.h"
#include "gui/screen_layout.h"
#include "gui/tooltip.h"
#include "gui/virtual_slider.h"

namespace {

// True while a press, a slider drag or a crop drag is under way. New presses, keys and the wheel
// then do not reach other gadgets.
bool pointerHeld() {
  const GuiInteraction& in = guiState().interaction;
  return in.pressed || in.sliderDrag || in.cropDrag;
}

void movePointer(const GuiInput& input) {
  GuiState& s = guiState();
  const int32_t oldX = s.pointerX;
  if (input.kind == GuiInputKind::kPointerNudge) {
    s.pointerX += input.x;
    s.pointerY += input.y;
  } else {
    s.pointerX = input.x;
    s.pointerY = input.y;
  }
  // The pointer is kept on the screen: at width 800, a move to 900 gives 799. The inner max keeps
  // the upper bound at 0 for an empty screen, as std::clamp needs a high bound not below the low
  // one. An active virtual slider is exempt because it works on the difference from the old x,
  // which would shrink to 0 at a screen edge.
  if (!s.virtualPointer && !guiVirtualSliderActive()) {
    s.pointerX = std::clamp(s.pointerX, 0, std::max(0, s.width - 1));
    s.pointerY = std::clamp(s.pointerY, 0, std::max(0, s.height - 1));
  }
  if (guiVirtualSliderActive()) {
    guiVirtualSliderMotion(s.pointerX - oldX);
    return;
  }
  if (guiPopupIsOpen()) {
    guiPopupListMotion(s.pointerX, s.pointerY);
    return;
  }
  // Motion taken by a held gadget reaches neither the tooltip nor the request's queue.
  if (guiPointerHeld(s.pointerX, s.pointerY)) return;
  guiTooltipPointer(s.pointerX, s.pointerY);
  guiPostPointer(guiActiveRequest(), s.pointerX, s.pointerY);
}

void buttonDown(const GuiInput& input) {
  GuiState& s = guiState();
  const int32_t x = s.pointerX, y = s.pointerY;
  s.interaction.clicks = input.clicks;
  if (guiVirtualSliderActive()) {
    // The left button finishes with true and the others with false, as Confirm and Escape do in
    // keyDown.
    guiVirtualSliderFinish(input.button == 1);
    return;
  }
  if (guiPopupIsOpen()) {
    guiPopupListPress(x, y);
    return;
  }
  if (pointerHeld()) {
    // During a hold another left press is ignored, while a different button cancels the hold.
    if (input.button != 1) guiCancelHeld();
    return;
  }
  GuiRequest* r = guiActiveRequest();
  if (!r || !guiRequestContains(r, x, y)) return;
  if (input.button == 1) {
    if (GuiGadget* g = guiGadgetAt(r, x, y)) {
      // A disabled gadget still uses up the click, so it is not posted as a button message.
      if (!g->disabled) guiPressGadget(g, x, y);
      return;
    }
  }
  // A click on a panel of a full-screen request stays with the panel: what lies
  // beneath it (the editor's preview) is not clicked through it.
  if (r->fullScreen && guiPanelAt(r, x, y) != r->root.get()) return;
  guiPostButton(r, input.button, x, y);
}

// A gadget of the active request whose shortcut is this key; enabled ones first.
GuiGadget* shortcutGadget(GuiRequest* r, uint16_t code, uint32_t qualifiers) {
  std::vector<GuiGadget*> all;
  guiCollectGadgets(r->root.get(), &all);
  GuiGadget* disabled = nullptr;
  for (GuiGadget* g : all) {
    if (!g->shortcut || !guiShortcutMatches(g->shortcut, code, qualifiers)) continue;
    if (!g->disabled) return g;
    // Remembered as a fallback. Returning a disabled match instead of null makes keyDown stop
    // there, so the key is not posted to the request.
    disabled = g;
  }
  return disabled;
}

// The key goes to the first taker in a fixed order: popup, virtual slider, held gadget, text field
// being edited, shortcut, Tab, other focused gadget, Escape or Confirm, and last the request's
// queue. Changing the order changes which of them wins a key that several could use.
void keyDown(const GuiInput& input) {
  const uint16_t code = input.key;
  const uint32_t q = input.qualifiers;
  if (guiPopupIsOpen()) {
    guiPopupListKey(code);
    return;
  }
  if (guiVirtualSliderActive()) {
    if (code == kUgKeyLeft || code == kUgKeyRight) guiVirtualSliderStep(code == kUgKeyLeft ? -1 : 1);
    else if (code == kUgKeyConfirm) guiVirtualSliderFinish(true);
    else if (code == kUgKeyEscape) guiVirtualSliderFinish(false);
    return;
  }
  if (pointerHeld()) {
    if (code == kUgKeyEscape) guiCancelHeld();
    return;
  }
  GuiRequest* r = guiActiveRequest();
  if (!r) return;
  GuiGadget* focused = guiFocusedGadget(r);
  const bool typing = focused && focused->kind == GadgetKind::kStringGadget && focused->field.editable;
  // A text field gets the key ahead of the shortcuts, since a plain letter can be both. A key it
  // turns down goes on to them, and the !typing test further down keeps it from being offered to
  // the field twice.
  if (typing && guiGadgetKey(focused, code, q)) return;
  if (GuiGadget* g = shortcutGadget(r, code, q)) {
    guiActivateGadget(g);  // a disabled gadget's shortcut does nothing
    return;
  }
  if (code == kGuiKeyTab) {
    guiMoveFocus(r, (q & kGuiQualShift) != 0);
    return;
  }
  if (focused && !typing && guiGadgetKey(focused, code, q)) return;
  if (code == kUgKeyEscape) {
    guiPostClose(r);
    return;
  }
  // Only a dialog with an ok element uses Confirm this way; for a full-screen request the key is
  // posted like others.
  if (code == kUgKeyConfirm && !r->fullScreen && r->ok) {
    if (GuiGadget* ok = guiGadget(r->ok)) guiActivateGadget(ok);
    return;
  }
  guiPostKey(r, code, q);
  // Remembered so that keyUp posts the release of this key as well.
  guiState().keysReported.insert(code);
}

void keyUp(const GuiInput& input) {
  GuiState& s = guiState();
  // The erase finds nothing when the press went to a popup, a slider, a gadget or a shortcut, and
  // the release is then dropped too.
  if (!s.keysReported.erase(input.key)) return;
  guiPostKey(guiActiveRequest(), input.key, input.qualifiers | kUgQualifierKeyUp);
}

// One close undoes one layer: the virtual slider, else the popup, else a held gadget. Only when
// none of these is there does the request get a close message.
void closeRequested() {
  if (guiVirtualSliderActive()) guiVirtualSliderFinish(false);
  else if (guiPopupIsOpen()) guiPopupClose();
  else if (!guiCancelHeld()) guiPostClose(guiActiveRequest());
}

void wheel(const GuiInput& input) {
  GuiState& s = guiState();
  if (guiPopupIsOpen() || pointerHeld()) return;
  if (GuiGadget* g = guiGadgetAt(guiActiveRequest(), s.pointerX, s.pointerY)) guiGadgetWheel(g, input.y);
}

}  // namespace

void guiHandleInput(const GuiInput& input) {
  // Motion is left out because movePointer tells the tooltip about it; other input hides the
  // tooltip before it is routed.
  if (input.kind != GuiInputKind::kPointerMove && input.kind != GuiInputKind::kPointerNudge)
    guiTooltipHide();
  switch (input.kind) {
    case GuiInputKind::kPointerMove:
    case GuiInputKind::kPointerNudge: movePointer(input); break;
    case GuiInputKind::kButtonDown: buttonDown(input); break;
    case GuiInputKind::kButtonUp:
      if (input.button == 1) guiReleaseHeld(guiState().pointerX, guiState().pointerY);
      break;
    case GuiInputKind::kKeyDown: keyDown(input); break;
    case GuiInputKind::kKeyUp: keyUp(input); break;
    case GuiInputKind::kText: {
      GuiGadget* focused = guiFocusedGadget(guiActiveRequest());
      if (focused) guiGadgetText(focused, input.text);
      break;
    }
    case GuiInputKind::kClose: closeRequested(); break;
    case GuiInputKind::kWheel: wheel(input); break;
    case GuiInputKind::kResize: guiResizeScreen(input.x, input.y); break;
  }
}
