#include "gui/gadget_input.h"

#include "gui/focus.h"
#include "gui/gadget_draw.h"
#include "gui/gui_state.h"
#include "gui/keys.h"
#include "gui/messages.h"

void guiPressGadget(GuiGadget* g, int32_t x, int32_t y) {
  if (guiFocusable(g)) guiSetFocus(g->panel->request, g);
  switch (g->kind) {
    case GadgetKind::kSlider: guiSliderPress(g, x); return;
    case GadgetKind::kList: guiListPress(g, y); return;
    case GadgetKind::kPicture: guiPicturePress(g, x, y); return;
    case GadgetKind::kTextGadget:
    case GadgetKind::kIcon: return;
    case GadgetKind::kStringGadget:
      if (g->field.editable) {
        guiFieldPress(g, x);
        return;
      }
      break;
    default: break;
  }
  GuiInteraction& in = guiState().interaction;
  in.pressed = g->handle;
  in.pressedInside = true;
  guiDrawGadget(g);
}

bool guiPointerHeld(int32_t x, int32_t y) {
  GuiInteraction& in = guiState().interaction;
  if (GuiGadget* g = guiGadget(in.sliderDrag)) {
    guiSliderDrag(g, x);
    return true;
  }
  if (GuiGadget* g = guiGadget(in.cropDrag)) {
    guiPictureDrag(g, x, y);
    return true;
  }
  if (GuiGadget* g = guiGadget(in.pressed)) {
    const bool inside = guiGadgetScreenRect(g).contains(x, y);
    if (inside != in.pressedInside) {
      in.pressedInside = inside;
      guiDrawGadget(g);
    }
    return true;
  }
  return false;
}

bool guiReleaseHeld(int32_t x, int32_t y) {
  GuiInteraction& in = guiState().interaction;
  if (GuiGadget* g = guiGadget(in.sliderDrag)) {
    guiSliderRelease(g);
    return true;
  }
  if (GuiGadget* g = guiGadget(in.cropDrag)) {
    guiPictureRelease(g);
    return true;
  }
  if (GuiGadget* g = guiGadget(in.pressed)) {
    in.pressed = kUgNoElement;
    const bool inside = guiGadgetScreenRect(g).contains(x, y);
    guiDrawGadget(g);
    if (inside) guiActivateGadget(g);
    return true;
  }
  in.pressed = in.sliderDrag = in.cropDrag = kUgNoElement;
  return false;
}

bool guiCancelHeld() {
  GuiInteraction& in = guiState().interaction;
  if (GuiGadget* g = guiGadget(in.sliderDrag)) {
    guiSliderCancel(g);
    return true;
  }
  if (GuiGadget* g = guiGadget(in.cropDrag)) {
    g->picture.crop = in.cropStart;
    in.cropDrag = kUgNoElement;
    guiDrawGadget(g);
    return true;
  }
  if (GuiGadget* g = guiGadget(in.pressed)) {
    in.pressed = kUgNoElement;
    guiDrawGadget(g);
    return true;
  }
  return false;
}

void guiActivateGadget(GuiGadget* g) {
  if (g->disabled) return;
  switch (g->kind) {
    case GadgetKind::kImageButton:
    case GadgetKind::kTextButton:
    case GadgetKind::kSwatch: guiButtonActivate(g); break;
    case GadgetKind::kCheckBox: guiCheckBoxActivate(g); break;
    case GadgetKind::kTextTab: guiTabActivate(g); break;
    case GadgetKind::kPopup: guiPopupOpen(g); break;
    case GadgetKind::kStringGadget:
      if (g->field.editable) guiSetFocus(g->panel->request, g);
      else guiPostGadgetChange(g, kUgEventChanged, 0);
      break;
    case GadgetKind::kPicture:
      if (g->picture.selectable) guiPostGadgetChange(g, kUgEventChanged, 1);
      break;
    case GadgetKind::kSlider:
    case GadgetKind::kList: guiSetFocus(g->panel->request, g); break;
    case GadgetKind::kTextGadget:
    case GadgetKind::kIcon: break;
  }
}

bool guiGadgetKey(GuiGadget* g, uint16_t code, uint32_t qualifiers) {
  if (g->disabled) return false;
  switch (g->kind) {
    case GadgetKind::kSlider: return guiSliderKey(g, code);
    case GadgetKind::kPopup:
      if (guiPopupKey(g, code)) return true;
      break;
    case GadgetKind::kList: return guiListKey(g, code);
    case GadgetKind::kStringGadget:
      if (g->field.editable) return guiFieldKey(g, code, qualifiers);
      break;
    default: break;
  }
  if (code == kGuiKeySpace) {
    guiActivateGadget(g);
    return true;
  }
  return false;
}

bool guiGadgetText(GuiGadget* g, const std::u16string& text) {
  return g->kind == GadgetKind::kStringGadget && g->field.editable && !g->disabled &&
         guiFieldText(g, text);
}

bool guiGadgetWheel(GuiGadget* g, int32_t steps) {
  if (g->disabled) return false;
  if (g->kind == GadgetKind::kList) {
    guiListScroll(g, -steps * 3);
    return true;
  }
  if (g->kind == GadgetKind::kSlider && !g->slider.isVirtual) {
    guiSliderStep(g, steps);
    return true;
  }
  return false;
}
