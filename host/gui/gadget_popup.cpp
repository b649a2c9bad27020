// Popups: a button showing the chosen entry (a text or a picture); a click opens the
// list of entries below it, a choice reports its index (event 2) and closes the list.
// Text entries are listed one below the other, pictures side by side.
#include "gui/popup_list.h"

#include <algorithm>

#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/gadget_face.h"
#include "gui/gadget_input.h"
#include "gui/gadget_kind.h"
#include "gui/gui_state.h"
#include "gui/host_icons.h"
#include "gui/messages.h"
#include "gui/refresh.h"
#include "gui/theme.h"
#include "text/text.h"

namespace {

GuiGadget* openPopup() { return guiGadget(guiState().popup.popup); }

// One entry without a picture turns the whole list into a text column. An empty list counts as
// text, which keeps columns() at 1 and the division in listRect valid.
bool picturesOnly(const GuiGadget* g) {
  for (const GuiEntry& e : g->entries)
    if (!e.image) return false;
  return !g->entries.empty();
}

int32_t cellSize(const GuiGadget* g) { return std::max(guiMetrics().rowHeight, g->rect.h); }

int32_t columns(const GuiGadget* g) {
  if (!picturesOnly(g)) return 1;
  // As many cells as fit the screen width less 8, at least one: a width of 320 with cells of 40
  // gives 7.
  const int32_t fit = std::max(1, (guiState().width - 8) / cellSize(g));
  return std::min<int32_t>(static_cast<int32_t>(g->entries.size()), fit);
}

GuiRect listRect(const GuiGadget* g) {
  const GuiMetrics m = guiMetrics();
  const GuiRect r = guiGadgetScreenRect(g);
  const int32_t n = static_cast<int32_t>(g->entries.size());
  const int32_t cols = columns(g);
  // Rounds up, so 10 entries in 7 columns take 2 rows.
  const int32_t rows = (n + cols - 1) / cols;
  int32_t w, h;
  if (picturesOnly(g)) {
    w = cols * cellSize(g) + 2;
    h = rows * cellSize(g) + 2;
  } else {
    int32_t widest = 0;
    for (const GuiEntry& e : g->entries) widest = std::max(widest, textWidth(guiFont(), e.text));
    w = std::max(r.w, widest + 3 * m.margin);
    h = n * m.rowHeight + 2;
  }
  const GuiState& s = guiState();
  int32_t y = r.bottom() + 2;
  if (y + h > s.height && r.y - 2 - h >= 0) y = r.y - 2 - h;  // open upwards when it fits
  const int32_t x = std::clamp(r.x, 0, std::max(0, s.width - w));
  // The inner max keeps a list larger than the screen at 0, with its far end cut off.
  return {x, std::clamp(y, 0, std::max(0, s.height - h)), w, h};
}

// Shared by drawing, hit testing and guiPopupEntryRect, so they agree on each place. It must
// follow the same columns, cell size and one-pixel edge as listRect. With 7 columns, entry 9
// stands in column 2 of row 1, counted from 0.
GuiRect entryRect(const GuiGadget* g, const GuiRect& list, int32_t i) {
  if (picturesOnly(g)) {
    const int32_t cols = columns(g), c = cellSize(g);
    return {list.x + 1 + (i % cols) * c, list.y + 1 + (i / cols) * c, c, c};
  }
  const int32_t row = guiMetrics().rowHeight;
  return {list.x + 1, list.y + 1 + i * row, list.w - 2, row};
}

void drawEntry(const GuiEntry& e, const GuiRect& r, uint32_t textColour, uint32_t opacity,
               const GuiRect& clip) {
  const int32_t pad = guiMetrics().gap * 2;
  if (e.image) guiDrawIcon(e.image, guiInset(r, std::max(3, r.h / 6)), opacity, clip);
  else guiDrawText(e.text, {r.x + pad, r.y, r.w - 2 * pad, r.h}, textColour, GuiAlign::kLeft, clip);
}

void drawList() {
  GuiGadget* g = openPopup();
  if (!g) return;
  const GuiTheme& t = guiTheme();
  const GuiRect list = guiState().popup.rect;
  const GuiRect clip = guiScreenRect();
  guiFillRound(list, guiMetrics().radius, t.panel, clip);
  guiFrameRound(list, guiMetrics().radius, 1, t.fieldEdge, clip);
  for (int32_t i = 0; i < static_cast<int32_t>(g->entries.size()); ++i) {
    const GuiRect r = entryRect(g, list, i);
    const bool lit = i == guiState().popup.highlight;
    // The highlight is filled; the chosen entry gets only an outline while the highlight is
    // elsewhere.
    if (lit) guiFillRound(r, guiMetrics().radius, t.accent, clip);
    else if (i == g->index) guiFrameRound(r, guiMetrics().radius, 1, t.accent, clip);
    drawEntry(g->entries[i], r, lit ? t.accentText : t.text, 255, clip);
  }
  guiPresent();
}

int32_t entryAt(int32_t x, int32_t y) {
  GuiGadget* g = openPopup();
  if (!g) return -1;
  for (int32_t i = 0; i < static_cast<int32_t>(g->entries.size()); ++i)
    if (entryRect(g, guiState().popup.rect, i).contains(x, y)) return i;
  return -1;
}

void choose(int32_t i) {
  GuiGadget* g = openPopup();
  // Closing resets the popup state, so the gadget is fetched before it. The index comes by value
  // and survives the reset even when it was the highlight. Choosing the present entry again is
  // still reported.
  guiPopupClose();
  if (!g || i < 0 || i >= static_cast<int32_t>(g->entries.size())) return;
  g->index = i;
  guiDrawGadget(g);
  guiPostGadgetChange(g, kUgEventChanged, i);
}

void drawPopup(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  const GuiFace face = guiGadgetFace(g);
  // The button looks pressed for as long as its list is open.
  guiDrawFace(r, guiState().popup.popup == g->handle ? GuiFace::kPressed : face, clip);
  const int32_t chevron = std::min(r.h, guiMetrics().fontHeight);
  const GuiRect arrow{r.right() - chevron - guiMetrics().gap, r.y + (r.h - chevron) / 2, chevron,
                      chevron};
  guiDrawIcon(guiHostIcon(kGuiIconChevronDown), arrow, guiFaceIconOpacity(face), clip);
  if (g->index >= 0 && g->index < static_cast<int32_t>(g->entries.size()))
    drawEntry(g->entries[g->index], {r.x, r.y, arrow.x - r.x, r.h}, guiFaceText(face),
              guiFaceIconOpacity(face), clip);
  if (guiGadgetHasFocus(g)) guiDrawFocusRing(r, clip);
}

void openList(GuiGadget* g) {
  if (g->entries.empty() || g->disabled) return;
  // An earlier list must give back its pixels before the area under the new one is saved.
  guiPopupClose();
  GuiOpenPopup& p = guiState().popup;
  p.popup = g->handle;
  p.highlight = g->index;
  p.rect = listRect(g);
  // Has to come before drawList, or closing would restore the list itself.
  guiSaveScreen(p.rect, &p.saveUnder);
  guiDrawGadget(g);
  drawList();
}

}  // namespace

bool guiPopupIsOpen() { return openPopup() != nullptr; }

void guiPopupClose() {
  GuiOpenPopup& p = guiState().popup;
  // Tests the handle and not the gadget, so the screen is restored even when the gadget can no
  // longer be found.
  if (p.popup == kUgNoElement) return;
  guiRestoreScreen(p.rect, p.saveUnder);
  // Looked up before the reset clears the handle, but redrawn after it, so that the button no
  // longer shows as pressed.
  GuiGadget* g = openPopup();
  p = GuiOpenPopup{};
  if (g) guiDrawGadget(g);
  guiPresent();
}

void guiPopupListMotion(int32_t x, int32_t y) {
  const int32_t i = entryAt(x, y);
  // Off the entries the last highlight stays, and motion within one entry draws nothing.
  if (i < 0 || i == guiState().popup.highlight) return;
  guiState().popup.highlight = i;
  drawList();
}

void guiPopupListPress(int32_t x, int32_t y) {
  const int32_t i = entryAt(x, y);
  // A press on the list's own edge hits no entry and leaves it open; only one outside closes it.
  if (i >= 0) choose(i);
  else if (!guiState().popup.rect.contains(x, y)) guiPopupClose();
}

void guiPopupListKey(uint16_t code) {
  GuiGadget* g = openPopup();
  if (!g) return;
  const int32_t n = static_cast<int32_t>(g->entries.size());
  // In a picture grid up and down move a whole row. From entry 5 of 10 in 7 columns, down aims at
  // 12 and is held at 9, the last.
  const int32_t step = picturesOnly(g) && (code == kUgKeyUp || code == kUgKeyDown) ? columns(g) : 1;
  // Keys move only this highlight; the gadget's index changes in choose.
  int32_t& h = guiState().popup.highlight;
  switch (code) {
    case kUgKeyUp:
    case kUgKeyLeft: h = std::max(0, h - step); break;
    case kUgKeyDown:
    case kUgKeyRight: h = std::min(n - 1, h + step); break;
    case kUgKeyHome: h = 0; break;
    case kUgKeyEnd: h = n - 1; break;
    case kUgKeyConfirm:
    case 0x20: choose(h); return;
    case kUgKeyEscape: guiPopupClose(); return;
    default: return;
  }
  drawList();
}

namespace {

// A focused, closed popup steps through its entries with the arrows; Space opens it.
bool popupKey(GuiGadget* g, uint16_t code, uint32_t) {
  const int32_t n = static_cast<int32_t>(g->entries.size());
  int32_t i = g->index;
  if (code == kUgKeyUp || code == kUgKeyLeft) i = std::max(0, i - 1);
  else if (code == kUgKeyDown || code == kUgKeyRight) i = std::min(n - 1, i + 1);
  else return guiKeyActivates(g, code);
  // At either end nothing changes and nothing is reported, yet the key counts as used.
  if (i != g->index) {
    g->index = i;
    guiDrawGadget(g);
    guiPostGadgetChange(g, kUgEventChanged, i);
  }
  return true;
}

}  // namespace

GuiRect guiPopupEntryRect(int32_t i) {
  GuiGadget* g = openPopup();
  if (!g || i < 0 || i >= static_cast<int32_t>(g->entries.size())) return {};
  return entryRect(g, guiState().popup.rect, i);
}

// Without a press function the button is held by guiHoldPressed, so the list opens on a release
// inside it.
extern const GuiGadgetKind kGuiPopupKind = {.draw = drawPopup, .activate = openList, .key = popupKey};
