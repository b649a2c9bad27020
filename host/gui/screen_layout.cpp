#include "gui/screen_layout.h"

#include <algorithm>

#include "core/session.h"
#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/gui_state.h"
#include "gui/messages.h"
#include "gui/refresh.h"
#include "gui/theme.h"

void guiPlaceDialog(GuiRequest* request) {
  const GuiMetrics m = guiMetrics();
  const GuiState& s = guiState();
  UgPanel* root = request->root.get();
  UgPanel* content = request->content;
  const bool buttons = request->ok || request->cancel;
  const int32_t w = content->rect.w + 2;
  const int32_t h = m.titleHeight + content->rect.h + (buttons ? m.rowHeight + 2 * m.margin : m.margin) + 1;
  root->rect = {(s.width - w) / 2, std::max(0, (s.height - h) / 2), w, h};
  content->rect.x = 1;
  content->rect.y = m.titleHeight + 1;
  // OK at the right, Cancel left of it.
  int32_t x = w - m.margin - m.buttonWidth;
  const int32_t y = h - m.margin - m.rowHeight;
  for (UgElementHandle handle : {request->ok, request->cancel}) {
    GuiGadget* g = guiGadget(handle);
    if (!g) continue;
    g->rect = {x, y, m.buttonWidth, m.rowHeight};
    x -= m.buttonWidth + m.gap * 2;
  }
  // A dialog dims the whole screen behind it, so all of it is saved.
  request->saveRect = guiScreenRect();
}

void guiShowRequest(GuiRequest* request) {
  if (!request->fullScreen) {
    guiSaveScreen(request->saveRect, &request->saveUnder);
    guiFillRect(request->saveRect, guiTheme().dim, guiScreenRect());
  }
  guiDrawRequest(request);
}

void guiResizeScreen(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  HostSession& session = hostSession();
  if (width == session.screenWidth && height == session.screenHeight) return;
  session.screenWidth = width;
  session.screenHeight = height;
  guiSyncScreenSize();
  GuiState& s = guiState();
  s.popup = GuiOpenPopup{};  // what lay beneath is gone with the old screen
  s.tooltip = GuiTooltip{};
  for (auto& r : s.requests) {
    if (r->fullScreen) r->root->rect = {0, 0, width, height};
    else guiPlaceDialog(r.get());
    guiShowRequest(r.get());
    // What a full-screen request shows besides its panels (the editor's preview) was
    // the old screen's; its owner draws it anew.
    if (r->fullScreen) guiPostScreenSize(r.get(), width, height);
  }
  guiMarkDirty(guiScreenRect());
  guiPresent();
}
