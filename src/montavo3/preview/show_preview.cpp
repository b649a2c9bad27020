/*
 * Composes the current view and puts it on the screen. A refresh picks the composition, converts
 * the picture to screen colours, copies it row by row around an open panel and frees it.
 * showPreview also records where the picture's corner landed, in screen pixels, in the editor
 * state.
 */
#include <algorithm>
#include <cstring>

#include "host/ug.h"
#include "montavo3.h"
#include "preview/preview.h"
#include "preview/screen_colours.h"
#include "operator_log.h"

namespace {

// Composes with the given composition and shows the result inside held screen updates.
template <class Compose>
void refreshWith(OperatorState* state, Compose compose) {
  const int32_t monitor = ugGetDefaultMonitor();
  // Nothing between this and ugEnableRefresh returns early, so updates resume even when no picture
  // was composed.
  ugDisableRefresh(monitor);
  Image* picture = compose();
  if (picture) {
    UgRect panel;
    showPreview(state, picture, firstOpenPanel(state, &panel));
    opFreeImage(picture);
  }
  ugEnableRefresh(monitor);
}

}  // namespace

const UgRect* firstOpenPanel(OperatorState* state, UgRect* rect) {
  const EditorState& e = state->editor;
  UgPanel* panel = e.mainPanel ? e.mainPanel : (e.valuePanel ? e.valuePanel : e.timePanel);
  // Only the chosen panel is asked: if its rectangle cannot be read, the result is null and no
  // other panel is tried.
  if (!panel || ugGetPanelRect(panel, rect) != 0) return nullptr;
  return rect;
}

void refreshPreview(OperatorState* state) {
  refreshWith(state, [state] {
    const Composition& c = state->composition;
    if (state->editor.editorView == kPathView) return composePathPreview(state, 0, 0);
    if (isSet(c.fastPreview) && isSet(state->editor.timeSliderHeld))
      return composeFastPreview(state, c.currentFrame);
    return composeTimePreview(state, c.currentFrame, 0);
  });
}

void refreshBackgroundPreview(OperatorState* state) {
  refreshWith(state, [state] { return composePathPreview(state, 0, 1); });
}

void showPreview(OperatorState* state, Image* picture, const UgRect* panel) {
  if (!picture || picture->type != kImageYUVA) {
    MO3_ERROR("no preview picture to show");
    return;
  }
  auto* words = static_cast<uint32_t*>(picture->data);
  const int32_t w = picture->width, h = picture->height;
  // The words change in place while the type still says YUVA, so a picture can be shown only once;
  // a second call would convert screen colours again.
  toScreenColours(words, static_cast<size_t>(w) * static_cast<size_t>(h));
  const int32_t sw = ugGetScreenWidth(), sh = ugGetScreenHeight();
  const int32_t x0 = (sw - w) / 2, y0 = (sh - h) / 2;
  state->editor.previewScreenX = x0;
  state->editor.previewScreenY = y0;
  uint32_t* screen = ugGetVGAScreenAddress();
  if (!screen) {
    MO3_ERROR("the host has no screen to show the preview on");
    return;
  }
  // Rows and columns of the picture that lie on the screen; nothing is written past it.
  const int32_t i0 = std::max(0, -y0), i1 = std::min(h, sh - y0);
  // A picture larger than the screen has a negative corner: 1000 columns on an 800 wide screen
  // give x0 -100, so columns 100 to 899 are copied.
  const int32_t j0 = std::max(0, -x0), j1 = std::min(w, sw - x0);
  for (int32_t i = i0; i < i1; ++i) {
    const int32_t py = y0 + i;
    uint32_t* row = screen + static_cast<int64_t>(py) * sw + x0;
    const uint32_t* from = words + static_cast<int64_t>(i) * w;
    const bool panelRow = panel && py >= panel->y && py <= panel->y + panel->height - 1;
    if (!panelRow) {
      if (j1 > j0) std::memcpy(row + j0, from + j0, static_cast<size_t>(j1 - j0) * 4);
      continue;
    }
    // The panel's pixels stay: only the columns left and right of it are copied.
    const int32_t left = std::clamp(panel->x - x0, j0, j1);
    // Both edges are in picture columns, held within the visible ones. A panel at 300, 200 wide,
    // with x0 100 leaves out columns 200 to 399. One wholly beside the picture makes both edges
    // equal, and the whole row is copied.
    const int32_t right = std::clamp(panel->x + panel->width - x0, j0, j1);
    if (left > j0) std::memcpy(row + j0, from + j0, static_cast<size_t>(left - j0) * 4);
    if (j1 > right) std::memcpy(row + right, from + right, static_cast<size_t>(j1 - right) * 4);
  }
  ugRefresh(ugGetDefaultMonitor(), x0, y0, x0 + w - 1, y0 + h - 1);
}
