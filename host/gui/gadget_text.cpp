// Text gadgets: a line of text, or a value shown in a sunken field. They take no
// input.
#include "gui/draw.h"
#include "gui/gadget_face.h"
#include "gui/gadget_input.h"
#include "gui/gadget_kind.h"
#include "gui/theme.h"

namespace {

void drawTextGadget(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  const GuiTheme& t = guiTheme();
  const uint32_t colour = g->disabled ? t.textDisabled : t.text;
  if (g->flags & kUgTextValueField) {
    guiDrawField(r, g->disabled, clip);
    guiDrawText(g->text, guiInset(r, guiFieldPadding()), colour, GuiAlign::kCentre, clip);
  } else {
    guiDrawText(g->text, r, colour, GuiAlign::kLeft, clip);
  }
}

}  // namespace

extern const GuiGadgetKind kGuiTextGadgetKind = {.draw = drawTextGadget, .press = guiIgnorePress};
