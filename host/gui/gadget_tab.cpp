// Text tabs along the top of a tab panel. The selected tab takes the colour of the
// page below so that the two read as one; a click selects a tab and reports it.
#include <algorithm>

#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/gadget_face.h"
#include "gui/gadget_kind.h"
#include "gui/messages.h"
#include "gui/theme.h"

namespace {

void drawTab(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  const GuiTheme& t = guiTheme();
  const GuiMetrics m = guiMetrics();
  const bool selected = g->state == 1;
  const GuiFace face = guiGadgetFace(g);
  uint32_t fill = selected ? t.page : t.face;
  if (face == GuiFace::kPressed) fill = t.facePressed;
  if (g->disabled) fill = t.faceDisabled;
  // Rounded at the top only: the rounded shape reaches below the tab and is clipped.
  const GuiRect shape{r.x, r.y, r.w, r.h + m.radius * 2};
  guiFillRound(shape, m.radius * 2, fill, guiIntersect(clip, r));
  if (selected) guiFillRect({r.x + m.radius, r.y, r.w - 2 * m.radius, std::max(2, m.radius / 2)}, t.accent, clip);
  const uint32_t colour = g->disabled ? t.textDisabled : (selected ? t.text : t.textDim);
  guiDrawText(g->text, {r.x + m.gap, r.y, r.w - 2 * m.gap, r.h}, colour, GuiAlign::kCentre, clip);
  if (guiGadgetHasFocus(g)) guiDrawFocusRing(r, clip);
}

void activateTab(GuiGadget* g) {
  for (auto& other : g->panel->gadgets) {
    if (other.get() == g || other->kind != GadgetKind::kTextTab || other->state == 0) continue;
    other->state = 0;
    guiDrawGadget(other.get());
  }
  g->state = 1;
  guiDrawGadget(g);
  guiPostGadgetChange(g, kUgEventChanged, 1);
}

}  // namespace

extern const GuiGadgetKind kGuiTabKind = {.draw = drawTab, .activate = activateTab};
