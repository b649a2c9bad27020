/*
 * Runs one virtual slider at a time, held by handle in the shared interaction state. Starting it
 * saves the value and makes the pointer relative; each step clamps and posts a change; finishing
 * posts the end and releases the pointer.
 */
#include "gui/virtual_slider.h"

#include <algorithm>

#include "gui/backend.h"
#include "gui/gui_state.h"
#include "gui/messages.h"

namespace {

GuiGadget* activeSlider() { return guiGadget(guiState().interaction.virtualSlider); }

}  // namespace

bool guiVirtualSliderStart(UgPanel* panel) {
  if (!guiPanelIsLive(panel)) return false;
  GuiGadget* found = nullptr;
  // No break: the last match in the panel's list wins.
  for (auto& g : panel->gadgets)
    if (g->kind == GadgetKind::kSlider && g->slider.isVirtual) found = g.get();
  if (!found) return false;
  GuiState& s = guiState();
  s.interaction.virtualSlider = found->handle;
  s.interaction.virtualBefore = found->slider.value;
  guiBackend().pointerMode(true);
  return true;
}

bool guiVirtualSliderActive() { return activeSlider() != nullptr; }

void guiVirtualSliderStep(int32_t delta) {
  GuiGadget* g = activeSlider();
  if (!g || delta == 0) return;
  // The limits may be given in either order, but clamp needs the lower one first.
  const int32_t lo = std::min(g->slider.minimum, g->slider.maximum);
  const int32_t hi = std::max(g->slider.minimum, g->slider.maximum);
  // Added in 64 bits, so a large delta cannot overflow before the clamp.
  const int32_t v = static_cast<int32_t>(std::clamp<int64_t>(int64_t{g->slider.value} + delta, lo, hi));
  if (v == g->slider.value) return;
  g->slider.value = v;
  guiPostGadgetChange(g, kUgEventChanged, v);
}

void guiVirtualSliderMotion(int32_t dx) { guiVirtualSliderStep(dx); }

void guiVirtualSliderFinish(bool commit) {
  GuiGadget* g = activeSlider();
  GuiState& s = guiState();
  s.interaction.virtualSlider = kUgNoElement;
  // The pointer stays relative if the virtual pointer still needs it. This runs before the null
  // check, so a slider that has gone does not leave the pointer held.
  if (!s.virtualPointer) guiBackend().pointerMode(false);
  if (!g) return;
  if (commit) {
    guiPostGadgetChange(g, kUgEventReleased, g->slider.value);
  } else {
    g->slider.value = s.interaction.virtualBefore;
    guiPostGadgetChange(g, kUgEventCancelled, g->slider.value);
  }
}
