// Drawing one gadget where it stands: what lies beneath it, its label, then the
// gadget itself by its kind.
#include "gui/gadget_draw.h"

#include "gui/draw.h"
#include "gui/gadget_face.h"
#include "gui/gadget_kinds.h"
#include "gui/theme.h"

void guiDrawGadget(GuiGadget* g) {
  if (g->slider.isVirtual) return;  // nothing to see
  const GuiRect r = guiGadgetScreenRect(g);
  const GuiRect panelClip = guiPanelClip(g->panel);
  const GuiRect clip = guiIntersect(r, panelClip);
  const GuiRect label = guiLabelRect(g);
  guiDrawPanelBackdrop(g->panel, guiIntersect(guiUnion(r, label), panelClip));
  if (!label.empty())
    guiDrawText(g->label, label, g->disabled ? guiTheme().textDisabled : guiTheme().textDim,
                GuiAlign::kLeft, panelClip);
  guiGadgetKind(g->kind).draw(g, r, clip);
}
