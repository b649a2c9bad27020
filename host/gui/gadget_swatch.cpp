// Colour swatches: the colour over a checker (which shows through colours that are
// not opaque) on a button face; a click is reported.
#include <algorithm>

#include "gui/draw.h"
#include "gui/gadget_face.h"
#include "gui/gadget_input.h"
#include "gui/gadget_kind.h"
#include "gui/theme.h"

namespace {

// Cells are counted from the rectangle's own corner, so the pattern moves with the swatch. A
// height of 24 gives cells of 6, and those at the right and bottom edges are trimmed to fit.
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

// The order matters: the checker goes under the colour so that it can show through, and the veil
// of a disabled swatch goes over both.
void drawSwatch(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  const GuiFace face = guiGadgetFace(g);
  guiDrawFace(r, face, clip);
  // Inset by at least the corner radius, so that the square colour area stays clear of the face's
  // rounded corners.
  const GuiRect inner = guiInset(r, std::max(3, guiMetrics().radius));
  drawChecker(inner, clip);
  guiFillRect(inner, g->colour, clip);
  guiFrameRound(inner, 0, 1, 0x60000000u, clip);
  if (face == GuiFace::kDisabled) guiFillRect(inner, 0x80000000u, clip);
  if (guiGadgetHasFocus(g)) guiDrawFocusRing(r, clip);
}

}  // namespace

extern const GuiGadgetKind kGuiSwatchKind = {.draw = drawSwatch, .activate = guiReportClick};
