// Image buttons (plain, or toggles with a second picture for the set state) and text
// buttons: a face that reports a click, a toggle its new state.
#include <algorithm>

#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/gadget_face.h"
#include "gui/gadget_input.h"
#include "gui/gadget_kind.h"
#include "gui/messages.h"
#include "gui/theme.h"

namespace {

// A dialog's OK is its default button (Enter presses it) and shows so.
GuiFace buttonFace(const GuiGadget* g) {
  const GuiFace face = guiGadgetFace(g);
  return face == GuiFace::kNormal && g->handle == g->panel->request->ok ? GuiFace::kSelected : face;
}

void drawImageButton(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  const GuiFace face = buttonFace(g);
  guiDrawFace(r, face, clip);
  const ResImage* image = g->state == 1 && g->selectedImage ? g->selectedImage : g->image;
  const int32_t pad = std::max(3, std::min(r.w, r.h) / 6);
  guiDrawIcon(image, guiInset(r, pad), guiFaceIconOpacity(face), clip);
  if (guiGadgetHasFocus(g)) guiDrawFocusRing(r, clip);
}

void drawTextButton(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  const GuiFace face = buttonFace(g);
  guiDrawFace(r, face, clip);
  const int32_t pad = guiMetrics().gap;
  guiDrawText(g->text, {r.x + pad, r.y, r.w - 2 * pad, r.h}, guiFaceText(face), GuiAlign::kCentre, clip);
  if (guiGadgetHasFocus(g)) guiDrawFocusRing(r, clip);
}

void activateImageButton(GuiGadget* g) {
  if (!g->toggle) {
    guiReportClick(g);
    return;
  }
  g->state = g->state == 1 ? 0 : 1;
  guiDrawGadget(g);
  guiPostGadgetChange(g, kUgEventChanged, g->state);
}

}  // namespace

extern const GuiGadgetKind kGuiImageButtonKind = {.draw = drawImageButton, .activate = activateImageButton};
extern const GuiGadgetKind kGuiTextButtonKind = {.draw = drawTextButton, .activate = guiReportClick};
