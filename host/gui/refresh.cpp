/*
 * Gathers drawn areas, clipped to the screen, into one rectangle and hands it to the backend once
 * no hold is counted.
 */
#include "gui/refresh.h"

#include "gui/backend.h"
#include "gui/gui_state.h"
#include "host/logger.h"

void guiMarkDirty(const GuiRect& r) {
  GuiState& s = guiState();
  s.dirty = guiUnion(s.dirty, guiIntersect(r, {0, 0, s.width, s.height}));
}

void guiPresent() {
  GuiState& s = guiState();
  if (s.refreshHolds > 0 || s.dirty.empty()) return;
  const GuiRect area = s.dirty;
  // Emptied before the backend call, so presenting again with nothing newly drawn returns early.
  s.dirty = {};
  guiBackend().present(area);
}

void guiHoldRefresh() { ++guiState().refreshHolds; }

void guiReleaseRefresh() {
  GuiState& s = guiState();
  if (s.refreshHolds == 0) {
    loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule,
                  "screen updates released without a hold");
    return;
  }
  if (--s.refreshHolds == 0) guiPresent();
}
