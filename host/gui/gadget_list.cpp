// Lists: rows of text in a sunken field, one row selected, scrolled with the wheel,
// the arrows or the bar at the right. Selecting reports the row (event 2); a double
// click or Enter on a row reports it as chosen (event 3).
#include "gui/gadget_list.h"

#include <algorithm>

#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/gadget_face.h"
#include "gui/gadget_input.h"
#include "gui/gadget_kind.h"
#include "gui/gui_state.h"
#include "gui/messages.h"
#include "gui/theme.h"

namespace {

int32_t rowHeight() { return guiMetrics().rowHeight; }

// Counts whole rows inside the one-pixel edges: a height of 102 with rows of 20 gives 5. At least
// 1, so paging still moves in a very low list.
int32_t visibleRows(const GuiGadget* g) { return std::max(1, (g->rect.h - 2) / rowHeight()); }

int32_t rowCount(const GuiGadget* g) { return static_cast<int32_t>(g->entries.size()); }

void clampScroll(GuiGadget* g) {
  // The inner max keeps the upper bound at 0 when all rows fit; std::clamp needs bounds in order.
  g->scroll = std::clamp(g->scroll, 0, std::max(0, rowCount(g) - visibleRows(g)));
}

void keepVisible(GuiGadget* g) {
  if (g->index < 0) return;
  if (g->index < g->scroll) g->scroll = g->index;
  // Makes the selected row the last whole one: with 5 visible rows, index 7 gives scroll 3.
  if (g->index >= g->scroll + visibleRows(g)) g->scroll = g->index - visibleRows(g) + 1;
  clampScroll(g);
}

}  // namespace

// Because the row is clamped here, listKey can pass positions past either end: in 10 rows, 8 plus
// a page of 5 selects row 9. An empty list is left untouched.
void guiListSelect(GuiGadget* g, int32_t row, bool report) {
  if (rowCount(g) == 0) return;
  row = std::clamp(row, 0, rowCount(g) - 1);
  const bool changed = row != g->index;
  g->index = row;
  keepVisible(g);
  guiDrawGadget(g);
  if (report && changed) guiPostGadgetChange(g, kUgEventChanged, row);
}

namespace {

void drawList(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  const GuiTheme& t = guiTheme();
  const GuiMetrics m = guiMetrics();
  guiDrawField(r, g->disabled, clip);
  // The entries may have become fewer since the last scroll, so this must precede everything
  // computed from it.
  clampScroll(g);
  const bool bar = rowCount(g) > visibleRows(g);
  const int32_t barW = bar ? std::max(6, m.gap * 2) : 0;
  const GuiRect inner{r.x + 1, r.y + 1, r.w - 2 - barW, r.h - 2};
  const GuiRect c = guiIntersect(clip, inner);
  // Goes one row past the whole ones, to fill the remaining height with a row cut off by c.
  for (int32_t i = g->scroll; i < rowCount(g) && i < g->scroll + visibleRows(g) + 1; ++i) {
    const GuiRect row{inner.x, inner.y + (i - g->scroll) * rowHeight(), inner.w, rowHeight()};
    if (i == g->index) guiFillRound(guiInset(row, 1), m.radius, t.selection, c);
    int32_t x = row.x + m.gap * 2;
    if (const ResImage* icon = g->entries[i].image) {
      guiDrawIcon(icon, {x, row.y + 3, row.h - 6, row.h - 6}, g->disabled ? 90 : 255, c);
      x += row.h;
    }
    guiDrawText(g->entries[i].text, {x, row.y, row.right() - x - m.gap, row.h},
                g->disabled ? t.textDisabled : t.text, GuiAlign::kLeft, c);
  }
  if (bar) {
    const GuiRect track{inner.right(), inner.y, barW, inner.h};
    const int32_t thumbH = std::max(barW * 2, track.h * visibleRows(g) / rowCount(g));
    const int32_t range = std::max(1, rowCount(g) - visibleRows(g));
    // The thumb's free travel is shared over the scroll range. With a track of 100 and 5 of 20
    // rows visible, the thumb is 25 high (if barW allows) and scroll 15 puts it 75 down, at the
    // end.
    const int32_t thumbY = track.y + (track.h - thumbH) * g->scroll / range;
    guiFillRound({track.x + 1, thumbY, barW - 2, thumbH}, (barW - 2) / 2, t.face, clip);
  }
  if (guiGadgetHasFocus(g)) guiDrawFocusRing(r, clip);
}

void pressList(GuiGadget* g, int32_t, int32_t y) {
  const GuiRect r = guiGadgetScreenRect(g);
  const int32_t row = g->scroll + (y - r.y - 1) / rowHeight();
  if (row < 0 || row >= rowCount(g)) return;
  guiListSelect(g, row, true);
  // Posted after guiListSelect, so the row is already selected, and posted even when the selection
  // did not move.
  if (guiState().interaction.clicks >= 2) guiPostGadgetChange(g, kUgEventReleased, row);
}

bool listKey(GuiGadget* g, uint16_t code, uint32_t) {
  const int32_t page = visibleRows(g);
  switch (code) {
    case kUgKeyUp: guiListSelect(g, g->index - 1, true); return true;
    case kUgKeyDown: guiListSelect(g, g->index + 1, true); return true;
    case kUgKeyHome: guiListSelect(g, 0, true); return true;
    case kUgKeyEnd: guiListSelect(g, rowCount(g) - 1, true); return true;
    case kUgKeyLeft: guiListSelect(g, g->index - page, true); return true;
    case kUgKeyRight: guiListSelect(g, g->index + page, true); return true;
    default: return false;
  }
}

// Three rows a wheel step; a step up (positive) shows earlier rows.
bool wheelList(GuiGadget* g, int32_t steps) {
  // The selection stays where it is and may scroll out of view.
  g->scroll -= steps * 3;
  clampScroll(g);
  guiDrawGadget(g);
  return true;
}

}  // namespace

GuiRect guiListRowRect(GuiGadget* g, int32_t row) {
  if (row < g->scroll || row >= g->scroll + visibleRows(g)) {
    // Aims to put the row at the top, but the clamp can leave it lower: row 18 of 20 with 5
    // visible gives scroll 15, the fourth place. The rectangle below must therefore use the new
    // scroll.
    g->scroll = row;
    clampScroll(g);
    guiDrawGadget(g);
  }
  const GuiRect r = guiGadgetScreenRect(g);
  return {r.x + 1, r.y + 1 + (row - g->scroll) * rowHeight(), r.w - 2, rowHeight()};
}

extern const GuiGadgetKind kGuiListKind = {
    .draw = drawList, .press = pressList, .activate = guiTakeFocus, .key = listKey, .wheel = wheelList};
