// Adding gadgets: each one is registered with a new handle, takes the settings of
// the extension it is made with, and is drawn at once.
#include <algorithm>
#include <new>

#include "gui/gadget_draw.h"
#include "gui/gadget_string.h"
#include "gui/refresh.h"
#include "host/logger.h"
#include "host/ug.h"

namespace {

// On null the callers skip their settings, and shown turns it into kUgNoElement, so a failed add
// needs no further check.
GuiGadget* add(UgPanel* panel, GadgetKind kind, int32_t x, int32_t y, int32_t w, int32_t h,
               uint32_t flags, const UgGadExt* ext) {
  GuiGadget* g = guiAddGadget(panel, kind, {x, y, w, h}, flags, ext);
  if (!g) loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule, "gadget on a panel that is not on the screen");
  return g;
}

// Declared ahead because withText ends by calling it.
UgElementHandle shown(GuiGadget* g);

UgElementHandle withText(GuiGadget* g, const XChar* text) {
  if (g && text) g->text = text;
  return shown(g);
}

// Has to be the last step of every add: the gadget is drawn and presented here, so settings made
// afterwards would not be visible until another redraw.
UgElementHandle shown(GuiGadget* g) {
  if (!g) return kUgNoElement;
  guiDrawGadget(g);
  guiPresent();
  return g->handle;
}

}  // namespace

// The extension belongs to the caller, who releases it with ugFreeGadExt; the add functions take
// it as const and do not free it. Null when memory runs out.
UgGadExt* ugAllocGadExt() { return new (std::nothrow) UgGadExt{}; }
void ugFreeGadExt(UgGadExt* ext) { delete ext; }

UgElementHandle ugAddImageButton(UgPanel* panel, int32_t x, int32_t y, int32_t width,
                                 int32_t height, const ResImage* image, uint32_t flags,
                                 const UgGadExt* ext) {
  GuiGadget* g = add(panel, GadgetKind::kImageButton, x, y, width, height, flags, ext);
  if (g) {
    g->image = image;
    g->toggle = (flags & kUgImageButtonToggle) != 0;
    // The selected flag counts only for a toggle button; a plain one starts at 0 even when the
    // flag is given.
    g->state = g->toggle && (flags & kUgGadgetSelected) ? 1 : 0;
  }
  return shown(g);
}

UgElementHandle ugAddCheckBox(UgPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t state, uint32_t flags, const UgGadExt* ext) {
  GuiGadget* g = add(panel, GadgetKind::kCheckBox, x, y, width, height, flags, ext);
  // As in setState, only exactly 1 counts as checked.
  if (g) g->state = state == 1 ? 1 : 0;
  return shown(g);
}

UgElementHandle ugAddSlider(UgPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t minimum, int32_t maximum, int32_t value,
                            const XChar* valueFormat, UgSliderFormatter formatter,
                            uint32_t flags, const UgGadExt* ext) {
  GuiGadget* g = add(panel, GadgetKind::kSlider, x, y, width, height, flags, ext);
  if (g) {
    GuiSlider& s = g->slider;
    // The kind is the whole value of bits 16 to 23, so it is compared for equality and not tested
    // bit by bit.
    const uint32_t kind = flags & 0xFF0000u;
    s.isVirtual = kind == kUgSliderVirtual;
    // The bit 0x100000 lies inside the kind's own range. A virtual slider does not show its value,
    // whatever that bit says.
    s.showValue = !s.isVirtual && (flags & 0x100000u);
    // A callback already on the gadget is kept only for the kind that uses one for its text.
    if (kind != kUgSliderCallbackText) s.valueCallback = nullptr;
    s.minimum = minimum;
    s.maximum = maximum;
    // std::clamp needs its lower bound first, so min and max allow a reversed range such as 100 to
    // 0. A value of 150 in 0 to 100 starts at 100.
    s.value = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
    s.formatter = formatter;
    // Without a format the slider keeps the one it already has.
    if (valueFormat) s.format = valueFormat;
  }
  return shown(g);
}

UgElementHandle ugAddPopup(UgPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height,
                           const UgPopupEntry* entries, int32_t count, int32_t index,
                           uint32_t flags, const UgGadExt* ext) {
  GuiGadget* g = add(panel, GadgetKind::kPopup, x, y, width, height, flags, ext);
  if (g) {
    // Null entries give an empty popup whatever the count says. An entry with null text still gets
    // a row, so that row numbers match the caller's table.
    for (int32_t i = 0; entries && i < count; ++i)
      g->entries.push_back({entries[i].text ? entries[i].text : u"", entries[i].image});
    if (index < 0 || index >= count)
      loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule, "popup index %d of %d entries", index, count);
    // A wrong index is logged but does not fail the add: 7 of 3 entries becomes 2, and a negative
    // one becomes 0. With no entries the index is also 0, so code that reads entries by index must
    // check that there are some.
    g->index = std::clamp(index, 0, std::max(0, count - 1));
  }
  return shown(g);
}

UgElementHandle ugAddTextButton(UgPanel* panel, int32_t x, int32_t y, int32_t width,
                                int32_t height, const XChar* text, uint32_t flags,
                                const UgGadExt* ext) {
  // A failed add passes through withText as null and comes back as kUgNoElement.
  return withText(add(panel, GadgetKind::kTextButton, x, y, width, height, flags, ext), text);
}

UgElementHandle ugAddTextGadget(UgPanel* panel, int32_t x, int32_t y, int32_t width,
                                int32_t height, const XChar* text, uint32_t flags,
                                const UgGadExt* ext) {
  return withText(add(panel, GadgetKind::kTextGadget, x, y, width, height, flags, ext), text);
}

UgElementHandle ugAddStringGadget(UgPanel* panel, int32_t x, int32_t y, int32_t width,
                                  int32_t height, const XChar* text, int32_t maxLength,
                                  uint32_t flags, const UgGadExt* ext) {
  GuiGadget* g = add(panel, GadgetKind::kStringGadget, x, y, width, height, flags, ext);
  if (g) {
    // Set before the text, so that the field has its limit when guiFieldSetText runs.
    g->field.maxLength = maxLength;
    guiFieldSetText(g, text ? text : u"");
  }
  return shown(g);
}

UgElementHandle ugAddTextTab(UgPanel* tabPanel, int32_t x, int32_t y, int32_t width,
                             int32_t height, const XChar* text, uint32_t flags,
                             const UgGadExt* ext) {
  GuiGadget* g = add(tabPanel, GadgetKind::kTextTab, x, y, width, height, flags, ext);
  if (g) {
    // The text is set here and not through withText, which would draw the tab before its selected
    // state is known.
    if (text) g->text = text;
    g->state = flags & kUgGadgetSelected ? 1 : 0;
  }
  return shown(g);
}
