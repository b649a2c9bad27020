/*
 * Owns the single GUI state, created on first use, and keeps its screen buffer as large as the
 * session's screen.
 */
#include "gui/gui_state.h"

#include "core/session.h"

GuiState& guiState() {
  static GuiState state;
  return state;
}

void guiResetState() {
  GuiState& s = guiState();
  // Must run while the requests still own their panels; the assignment below destroys them.
  for (auto& r : s.requests) guiForgetPanelTree(r->root.get());
  GuiBackend* backend = s.backend;
  s = GuiState{};
  s.backend = backend;
  guiSyncScreenSize();
}

void guiSyncScreenSize() {
  GuiState& s = guiState();
  const HostSession& session = hostSession();
  // A size not yet set counts as 1, so the buffer is never empty.
  const int32_t w = session.screenWidth > 0 ? session.screenWidth : 1;
  const int32_t h = session.screenHeight > 0 ? session.screenHeight : 1;
  if (w == s.width && h == s.height) return;
  s.width = w;
  s.height = h;
  s.screen.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u);
}
