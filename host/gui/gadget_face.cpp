// What the gadget kinds share when drawn: the label's place left of a gadget, the
// face of buttons in their states, the focus ring and sunken fields.
#include "gui/gadget_face.h"

#include <algorithm>

#include "gui/draw.h"
#include "gui/gui_state.h"
#include "gui/theme.h"

namespace {

// The label runs from the end of the nearest gadget left of it in the same row (or
// the panel's margin) to a gap before the gadget, so that labels of a column line up.
GuiRect labelSpace(const GuiGadget* g) {
  const GuiMetrics m = guiMetrics();
  int32_t start = std::min(m.margin, std::max(0, g->rect.x - m.gap));
  for (const auto& other : g->panel->gadgets) {
    const GuiRect& o = other->rect;
    const bool sameRow = o.y < g->rect.bottom() && g->rect.y < o.bottom();
    if (other.get() != g && sameRow && o.right() <= g->rect.x) start = std::max(start, o.right() + m.gap);
  }
  return {start, g->rect.y, g->rect.x - m.gap - start, g->rect.h};
}

}  // namespace

GuiRect guiLabelRect(const GuiGadget* g) {
  if (g->label.empty()) return {};
  const GuiRect r = labelSpace(g);
  const GuiRect p = guiPanelScreenRect(g->panel);
  return {p.x + r.x, p.y + r.y, r.w, r.h};
}

bool guiGadgetHasFocus(const GuiGadget* g) {
  const GuiRequest* active = guiActiveRequest();
  return active && g->panel->request == active && active->focus == g->handle;
}

GuiFace guiGadgetFace(const GuiGadget* g) {
  const GuiInteraction& in = guiState().interaction;
  if (g->disabled) return GuiFace::kDisabled;
  if (in.pressed == g->handle && in.pressedInside) return GuiFace::kPressed;
  if (g->state == 1 && (g->toggle || g->kind == GadgetKind::kTextTab)) return GuiFace::kSelected;
  return GuiFace::kNormal;
}

uint32_t guiFaceText(GuiFace face) {
  const GuiTheme& t = guiTheme();
  switch (face) {
    case GuiFace::kDisabled: return t.textDisabled;
    case GuiFace::kSelected: return t.accentText;
    default: return t.text;
  }
}

uint32_t guiFaceIconOpacity(GuiFace face) { return face == GuiFace::kDisabled ? 90 : 255; }

void guiDrawFace(const GuiRect& r, GuiFace face, const GuiRect& clip) {
  const GuiTheme& t = guiTheme();
  const int32_t radius = guiMetrics().radius;
  uint32_t fill = t.face;
  if (face == GuiFace::kPressed) fill = t.facePressed;
  if (face == GuiFace::kSelected) fill = t.accent;
  if (face == GuiFace::kDisabled) fill = t.faceDisabled;
  guiFillRound(r, radius, fill, clip);
  if (face == GuiFace::kNormal)  // a lighter top edge gives the face some relief
    guiFillRect({r.x + radius, r.y, r.w - 2 * radius, 1}, 0x22FFFFFFu, clip);
}

void guiDrawFocusRing(const GuiRect& r, const GuiRect& clip) {
  guiFrameRound(r, guiMetrics().radius, std::max(1, guiMetrics().radius / 2), guiTheme().focus, clip);
}

void guiDrawField(const GuiRect& r, bool disabled, const GuiRect& clip) {
  const GuiTheme& t = guiTheme();
  guiFillRound(r, guiMetrics().radius, disabled ? t.faceDisabled : t.field, clip);
  guiFrameRound(r, guiMetrics().radius, 1, t.fieldEdge, clip);
}

int32_t guiFieldPadding() { return guiUnitsWidth(4); }
