// Icons: a picture from an image table, shown as it is, dimmed when disabled. They
// take no input.
#include "gui/draw.h"
#include "gui/gadget_input.h"
#include "gui/gadget_kind.h"

namespace {

void drawIcon(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  guiDrawIcon(g->image, r, g->disabled ? 90 : 255, clip);
}

}  // namespace

extern const GuiGadgetKind kGuiIconKind = {.draw = drawIcon, .press = guiIgnorePress};
