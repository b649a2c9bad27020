// Check boxes: a box with a tick, reporting 1 set or 0 clear. The boxes of a panel
// made with the exclusive-group flag form one group drawn as round choices, of which
// a click sets the one clicked and clears the others.
#include <algorithm>

#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/gadget_face.h"
#include "gui/gadget_kind.h"
#include "gui/host_icons.h"
#include "gui/messages.h"
#include "gui/theme.h"

namespace {

void drawCheckBox(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  const GuiTheme& t = guiTheme();
  const int32_t side = std::max(8, std::min(r.h - 4, guiMetrics().fontHeight + 2));
  const GuiRect box{r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
  const bool round = g->exclusiveGroup == 1;
  const int32_t radius = round ? side / 2 : guiMetrics().radius;
  const bool pressed = guiGadgetFace(g) == GuiFace::kPressed;
  uint32_t fill = g->state == 1 ? t.accent : (pressed ? t.facePressed : t.field);
  if (g->disabled) fill = t.faceDisabled;
  guiFillRound(box, radius, fill, clip);
  if (g->state != 1) guiFrameRound(box, radius, 1, g->disabled ? t.face : t.fieldEdge, clip);
  if (g->state == 1) {
    const uint32_t opacity = g->disabled ? 110 : 255;
    if (round) {
      const int32_t dot = std::max(2, side * 3 / 8);
      guiFillRound({box.x + (side - dot) / 2, box.y + (side - dot) / 2, dot, dot}, dot / 2,
                   (t.accentText & 0x00FFFFFFu) | opacity << 24, clip);
    } else {
      guiDrawIcon(guiHostIcon(kGuiIconTick), guiInset(box, std::max(1, side / 8)), opacity, clip);
    }
  }
  if (guiGadgetHasFocus(g)) guiDrawFocusRing(guiInset(box, -2), clip);
}

void activateCheckBox(GuiGadget* g) {
  if (g->exclusiveGroup == 1) {
    for (auto& other : g->panel->gadgets) {
      if (other.get() == g || other->kind != GadgetKind::kCheckBox || other->exclusiveGroup != 1 ||
          other->state == 0)
        continue;
      other->state = 0;
      guiDrawGadget(other.get());
    }
    g->state = 1;
  } else {
    g->state = g->state == 1 ? 0 : 1;
  }
  guiDrawGadget(g);
  guiPostGadgetChange(g, kUgEventChanged, g->state);
}

}  // namespace

extern const GuiGadgetKind kGuiCheckBoxKind = {.draw = drawCheckBox, .activate = activateCheckBox};
