/*
 * Paints one help text at a time straight onto the screen, over a saved copy of what it covers.
 * Each pointer report hides it and restarts the rest timer; ticks made while waiting paint it once
 * the rest is long enough. Hiding puts the saved pixels back, so it has to come before other
 * drawing in that place, or the old pixels would cover the new.
 */
#include "gui/tooltip.h"

#include <algorithm>
#include <chrono>

#include "gui/backend.h"
#include "gui/draw.h"
#include "gui/gui_state.h"
#include "gui/hit_test.h"
#include "gui/refresh.h"
#include "gui/theme.h"
#include "text/text.h"

namespace {

constexpr uint64_t kRestMs = 600;

// The steady clock keeps the rest time right when the system time is changed.
uint64_t nowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

void guiTooltipHide() {
  GuiTooltip& t = guiState().tooltip;
  if (t.shown) {
    guiRestoreScreen(t.rect, t.saveUnder);
    guiPresent();
  }
  t.shown = false;
}

void guiTooltipPointer(int32_t x, int32_t y) {
  guiTooltipHide();
  GuiTooltip& t = guiState().tooltip;
  GuiGadget* g = guiGadgetAt(guiActiveRequest(), x, y);
  t.gadget = g && !g->help.empty() ? g->handle : kUgNoElement;
  t.since = nowMs();
}

void guiTooltipTick() {
  GuiState& s = guiState();
  GuiTooltip& t = s.tooltip;
  if (t.shown || !guiBackend().interactive || nowMs() - t.since < kRestMs) return;
  // Looked up by handle, since the gadget may have gone while the pointer rested.
  GuiGadget* g = guiGadget(t.gadget);
  if (!g || s.interaction.pressed || s.interaction.sliderDrag || s.popup.popup) return;
  const GuiMetrics m = guiMetrics();
  const GuiRect anchor = guiGadgetScreenRect(g);
  const int32_t w = std::min(s.width - 8, textWidth(guiFont(), g->help) + 2 * m.margin);
  const int32_t h = m.rowHeight;
  int32_t y = anchor.bottom() + m.gap;
  // No room below the gadget: the text goes above it.
  if (y + h > s.height) y = anchor.y - m.gap - h;
  const int32_t x = std::clamp(anchor.x, 4, std::max(4, s.width - w - 4));
  t.rect = {x, std::max(0, y), w, h};
  guiSaveScreen(t.rect, &t.saveUnder);
  guiFillRound(t.rect, m.radius, guiTheme().tooltip, guiScreenRect());
  guiDrawText(g->help, guiInset(t.rect, m.gap), guiTheme().tooltipText, GuiAlign::kCentre,
              guiScreenRect());
  t.shown = true;
  guiPresent();
}
