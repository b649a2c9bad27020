/*
 * Lays out, creates and removes the small overlay panels that hold one row of gadgets. The layout
 * measures come from the host's unit conversion and the monitor's font height, and the panel's
 * size is derived from them. Closing works with none, one or both of the panels open.
 */
#include "panel/aux_panel_frame.h"

#include "host/ug.h"
#include "montavo3.h"
#include "operator_log.h"
#include "panel/aux_panels.h"

namespace {

// Rounds toward zero: 101 becomes 100 and -101 becomes -100.
int32_t even(int32_t v) { return v - v % 2; }

}  // namespace

AuxPanelLayout auxPanelLayout() {
  return {ugConvertWidth(6), ugConvertWidth(2), ugConvertGadgetWidth(32),
          ugGetFontHeightMonitor(ugGetDefaultMonitor()) + ugGetAddHeight() + 4};
}

UgPanel* createAuxPanel(OperatorState* state, int32_t innerWidth, int32_t atBottom) {
  const AuxPanelLayout l = auxPanelLayout();
  // The 1 added before rounding down makes the size round up: 301 + 2 * 6 gives 314, not 312, so
  // the row keeps its full width.
  const int32_t width = even(innerWidth + 2 * l.margin + 1);
  const int32_t height = even(l.rowHeight + 2 * l.margin + 1);
  UgRect area{};
  ugGetVisibleArea(&area);
  const int32_t x = even(ugGetScreenWidth() / 2 - width / 2);
  const int32_t y = isSet(atBottom) ? even(area.y + area.height - ugConvertWidth(20) - height)
                                    : even(area.y + ugConvertWidth(20));
  UgPanel* panel = ugCreatePanel(state->editor.editorScreen, x, y, width, height,
                                 kUgPanelOverlay, kUgPanelOverlay2);
  if (!panel) {
    MO3_LOG(kLogError, "gui", "cannot create a %dx%d panel", width, height);
    return nullptr;
  }
  // The frame runs through the middle of the margin, half a margin in from each side.
  ugDrawBoxNew(panel, l.margin / 2, l.margin / 2, width - l.margin, height - l.margin,
               kUgBoxStyleFrame, kUgBoxShadeFrame);
  return panel;
}

void closeAuxPanels(OperatorState* state) {
  EditorState& e = state->editor;
  for (UgPanel** panel : {&e.valuePanel, &e.timePanel}) {
    if (*panel) ugRemovePanel(*panel);
    *panel = nullptr;
  }
  // The scrub slider lives on the editor's screen, not on either panel.
  const UgElementHandle scrubSlider = e.gadgets.aux.timeScrubSlider;
  e.gadgets.aux = AuxPanelGadgets{};
  e.gadgets.aux.timeScrubSlider = scrubSlider;
}
