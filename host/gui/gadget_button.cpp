// Image buttons (plain or toggles with a second picture), text buttons and colour
// swatches: a face that reports a click.
#include <algorithm>

#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/gadget_input.h"
#include "gui/messages.h"
#include "gui/theme.h"

namespace {

void drawChecker(const GuiRect& r, const GuiRect& clip) {
  const int32_t cell = std::max(4, r.h / 4);
  for (int32_t y = r.y; y < r.bottom(); y += cell)
    for (int32_t x = r.x; x < r.right(); x += cell)
      if (((x - r.x) / cell + (y - r.y) / cell) % 2)
        guiFillRect({x, y, std::min(cell, r.right() - x), std::min(cell, r.bottom() - y)},
                    0xFF9A9A9Au, guiIntersect(clip, r));
      else
        guiFillRect({x, y, std::min(cell, r.right() - x), std::min(cell, r.bottom() - y)},
                    0xFFD0D0D0u, guiIntersect(clip, r));
}

void drawSwatch(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  const GuiFace face = guiGadgetFace(g);
  guiDrawFace(r, face, clip);
  const GuiRect inner = guiInset(r, std::max(3, guiMetrics().radius));
  drawChecker(inner, clip);  // shows through colours that are not opaque
  guiFillRect(inner, g->colour, clip);
  guiFrameRound(inner, 0, 1, 0x60000000u, clip);
  if (face == GuiFace::kDisabled) guiFillRect(inner, 0x80000000u, clip);
}

}  // namespace

void guiDrawButton(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  if (g->kind == GadgetKind::kSwatch) {
    drawSwatch(g, r, clip);
  } else {
    GuiFace face = guiGadgetFace(g);
    // A dialog's OK is its default button: Enter presses it.
    if (face == GuiFace::kNormal && g->handle == g->panel->request->ok) face = GuiFace::kSelected;
    guiDrawFace(r, face, clip);
    if (g->kind == GadgetKind::kImageButton) {
      const ResImage* image = g->state == 1 && g->selectedImage ? g->selectedImage : g->image;
      const int32_t pad = std::max(3, std::min(r.w, r.h) / 6);
      guiDrawIcon(image, guiInset(r, pad), guiFaceIconOpacity(face), clip);
    } else {
      const int32_t pad = guiMetrics().gap;
      guiDrawText(g->text, {r.x + pad, r.y, r.w - 2 * pad, r.h}, guiFaceText(face),
                  GuiAlign::kCentre, clip);
    }
  }
  if (guiGadgetHasFocus(g)) guiDrawFocusRing(r, clip);
}

void guiButtonActivate(GuiGadget* g) {
  if (g->toggle) {
    g->state = g->state == 1 ? 0 : 1;
    guiDrawGadget(g);
    guiPostGadgetChange(g, kUgEventChanged, g->state);
    return;
  }
  guiPostGadgetChange(g, kUgEventChanged, 0);
}
