// The time panel of a time scrub: the current frame as time code, and the virtual
// slider on the editor's screen that turns pointer motion into frames.
#include "host/ug.h"
#include "montavo3.h"
#include "operator_log.h"
#include "panel/aux_panel_frame.h"
#include "panel/aux_panels.h"

int32_t openTimePanel(OperatorState* state, const UreqRequest*, int32_t atBottom) {
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  const Composition& c = state->composition;
  XChar text[kUgValueTextLength];
  ugSliderCallbackFramesTime(c.currentFrame, text);
  const AuxPanelLayout l = auxPanelLayout();
  int32_t column = ugTextLength(text) + 2 * ugConvertWidth(4) + l.gadgetWidth;
  column += column % 2;
  UgPanel* panel = createAuxPanel(state, column, atBottom);
  if (!panel) {
    ugEnableRefresh(monitor);
    return -1;
  }
  EditorState& e = state->editor;
  e.timePanel = panel;
  e.gadgets.aux.timeCodeText =
      ugAddTextGadget(panel, l.margin, l.margin, column, l.rowHeight, text, kUgTextValueField, nullptr);
  const int32_t last = c.effectFrames > 0 ? static_cast<int32_t>(c.effectFrames) - 1 : 0;
  // The slider belongs to the editor's screen and stays with it from one scrub to the
  // next (the toolkit removes gadgets only with their panel): a later scrub sets it.
  UgElementHandle& slider = e.gadgets.aux.timeScrubSlider;
  if (slider) {
    ugChangeElement(e.editorScreen, slider, kUgAttrSliderMax, last, 0);
    ugChangeElement(e.editorScreen, slider, kUgAttrSliderValue, c.currentFrame, 0);
  }
  for (int attempt = 0; attempt < 2 && !slider; ++attempt)
    slider = ugAddSlider(e.editorScreen, 0, 0, 0, 0, 0, last, c.currentFrame, nullptr, nullptr,
                         kUgSliderVirtual, nullptr);
  if (!slider) MO3_LOG(kLogError, "gui", "cannot add the time scrub slider");
  ugEnableRefresh(monitor);
  ugActivateVirtualSlider(e.editorScreen);
  return 0;
}

void showTimeCode(OperatorState* state) {
  EditorState& e = state->editor;
  if (!e.timePanel || !e.gadgets.aux.timeCodeText) return;
  XChar text[kUgValueTextLength];
  ugSliderCallbackFramesTime(state->composition.currentFrame, text);
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  ugChangeElement(e.timePanel, e.gadgets.aux.timeCodeText, kUgAttrText,
                  reinterpret_cast<intptr_t>(text), 1);
  ugEnableRefresh(monitor);
}
