// Changing gadgets after they were made: attributes, enabled state, selection, and
// the activation of a virtual slider. A handle that is not on the panel's tree
// (its gadget gone, or on another panel) changes nothing.
#include <algorithm>

#include "gui/gadget_draw.h"
#include "gui/gadget_string.h"
#include "gui/refresh.h"
#include "gui/virtual_slider.h"
#include "host/logger.h"
#include "host/ug.h"

namespace {

// Null makes the callers return -1. The handle kUgNoElement, which a failed add returns, gets no
// warning here because the add has already logged one.
GuiGadget* find(UgPanel* panel, UgElementHandle element, const char* call) {
  GuiGadget* g = guiPanelGadget(panel, element);
  if (!g && element != kUgNoElement)
    loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule, "%s: element %d is not on that panel",
                  call, element);
  return g;
}

const XChar* textValue(intptr_t value) {
  const auto* text = reinterpret_cast<const XChar*>(value);
  return text ? text : u"";
}

// Only 1 means set; any other value clears the state. Setting a check box of exclusive group 1
// clears the others of that group on the panel, while clearing one leaves the rest alone, so the
// group can end up with none set.
void setState(GuiGadget* g, int32_t state) {
  g->state = state == 1 ? 1 : 0;
  if (g->kind != GadgetKind::kCheckBox || g->exclusiveGroup != 1 || g->state == 0) return;
  for (auto& other : g->panel->gadgets)
    if (other.get() != g && other->kind == GadgetKind::kCheckBox && other->exclusiveGroup == 1 &&
        other->state) {
      other->state = 0;
      // The other boxes are redrawn here because the caller redraws only its own gadget. The
      // caller's guiPresent comes after both.
      guiDrawGadget(other.get());
    }
}

// False means the attribute is unknown or its value was refused, and the gadget is then unchanged.
bool apply(GuiGadget* g, int32_t attribute, intptr_t value) {
  const auto number = static_cast<int32_t>(value);
  GuiSlider& s = g->slider;
  switch (attribute) {
    case kUgAttrPopupIndex:
      // An index outside the entries is refused and the old one kept, unlike in ugAddPopup, which
      // clamps it.
      if (number < 0 || number >= static_cast<int32_t>(g->entries.size())) return false;
      g->index = number;
      return true;
    // The slider cases break instead of returning, to reach the clamp below. Lowering the maximum
    // from 100 to 50 also takes a value of 80 down to 50. To move to a value outside the old
    // range, set the new limits first, or the value is clamped to the old ones.
    case kUgAttrSliderMin: s.minimum = number; break;
    case kUgAttrSliderMax: s.maximum = number; break;
    case kUgAttrSliderValue: s.value = number; break;
    case kUgAttrStringText:
      if (g->kind == GadgetKind::kStringGadget) guiFieldSetText(g, textValue(value));
      else g->text = textValue(value);
      return true;
    case kUgAttrText: g->text = textValue(value); return true;
    case kUgAttrShortcut: g->shortcut = static_cast<uint32_t>(value); return true;
    case kUgAttrCheckState: setState(g, number); return true;
    case kUgAttrHelpTable: guiSetGadgetHelp(g, reinterpret_cast<ResStringTable*>(value), 0); return true;
    case kUgAttrHelpNumber: guiSetGadgetHelp(g, nullptr, number); return true;
    default: return false;
  }
  // A slider's value stays inside its range whatever changed.
  s.value = std::clamp(s.value, std::min(s.minimum, s.maximum), std::max(s.minimum, s.maximum));
  return true;
}

// The gadget is drawn in either case; show only decides whether guiPresent follows. A caller can
// thus make several changes with redraw other than 1 and present them together with the last.
int32_t redrawn(GuiGadget* g, bool show) {
  guiDrawGadget(g);
  if (show) guiPresent();
  return 0;
}

}  // namespace

int32_t ugChangeElement(UgPanel* panel, UgElementHandle element, int32_t attribute,
                        intptr_t value, int32_t redraw) {
  GuiGadget* g = find(panel, element, "ugChangeElement");
  if (!g) return -1;
  if (!apply(g, attribute, value)) {
    loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule,
                  "ugChangeElement: attribute %d with value %ld refused", attribute,
                  static_cast<long>(value));
    return -1;
  }
  return redrawn(g, redraw == 1);
}

int32_t ugEnableElement(UgPanel* panel, UgElementHandle element) {
  GuiGadget* g = find(panel, element, "ugEnableElement");
  if (!g) return -1;
  g->disabled = false;
  return redrawn(g, true);
}

int32_t ugDisableElement(UgPanel* panel, UgElementHandle element) {
  GuiGadget* g = find(panel, element, "ugDisableElement");
  if (!g) return -1;
  g->disabled = true;
  return redrawn(g, true);
}

int32_t ugActivateElement(UgPanel* panel, UgElementHandle element) {
  GuiGadget* g = find(panel, element, "ugActivateElement");
  if (!g) return -1;
  // Goes through setState, so activating an exclusive check box also clears the others of its
  // group.
  setState(g, 1);
  return redrawn(g, true);
}

int32_t ugActivateVirtualSlider(UgPanel* panel) {
  if (guiVirtualSliderStart(panel)) return 0;
  loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule, "ugActivateVirtualSlider: the panel has none");
  return -1;
}
