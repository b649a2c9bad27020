// Setting the shown state of the control panel's gadgets, and the rules of which
// layer the tabs may edit.
#include "panel/gadget_state.h"

#include "montavo3.h"

// Decides which layer the tab gadgets may act on and brings gadgets that already exist up to date.
// The setters pass over a handle of 0, so an updater can call them for gadgets of a page or view
// that is not shown. showTimeCode and both forms of showSlider are built on the simpler setters
// and rely on the same check.
bool fullPanelShown(const OperatorState* state) {
  const EditorState& e = state->editor;
  return e.mainPanel && e.panelCollapsed != 1;
}

Layer* liveLayer(const OperatorState* state) {
  const Composition& c = state->composition;
  Layer* layer = c.currentLayer;
  // The path view skips the frame test; having no current layer gives null in both views.
  if (!layer || state->editor.editorView == 1) return layer;
  // Both ends belong to the range: a layer from 100 to 200 is returned at frame 200 and null at
  // 201.
  return c.currentFrame >= layer->startFrame && c.currentFrame <= layer->endFrame ? layer : nullptr;
}

Layer* pathViewLayer(const OperatorState* state) {
  return state->editor.editorView == 1 ? state->composition.currentLayer : nullptr;
}

void enableIf(UgPanel* panel, UgElementHandle element, bool enabled) {
  if (element == kUgNoElement) return;
  if (enabled) ugEnableElement(panel, element);
  else ugDisableElement(panel, element);
}

void showCheck(UgPanel* panel, UgElementHandle element, int32_t checked) {
  if (element != kUgNoElement) ugChangeElement(panel, element, kUgAttrCheckState, checked == 1 ? 1 : 0, 1);
}

void showIndex(UgPanel* panel, UgElementHandle element, int32_t index) {
  if (element != kUgNoElement) ugChangeElement(panel, element, kUgAttrPopupIndex, index, 1);
}

void showHelp(const OperatorState* state, UgPanel* panel, UgElementHandle element, int32_t help) {
  if (element == kUgNoElement) return;
  ugChangeElement(panel, element, kUgAttrHelpTable, reinterpret_cast<intptr_t>(state->editor.strings), 0);
  ugChangeElement(panel, element, kUgAttrHelpNumber, help, 0);
}

void showText(UgPanel* panel, UgElementHandle element, const XChar* text) {
  if (element != kUgNoElement) ugChangeElement(panel, element, kUgAttrText, reinterpret_cast<intptr_t>(text), 1);
}

void showTimeCode(UgPanel* panel, UgElementHandle element, int32_t frames) {
  XChar text[kUgValueTextLength];
  // This is the callback timeSlider installs, so a text field and a slider write the same frame
  // alike.
  ugSliderCallbackFramesTime(frames, text);
  showText(panel, element, text);
}

void showSlider(UgPanel* panel, UgElementHandle element, bool enabled, int32_t minimum,
                int32_t maximum, int32_t value) {
  if (element == kUgNoElement) return;
  // The range goes in before the value, so that when 0 to 100 becomes 0 to 200, a value of 150
  // meets the new limits.
  ugChangeElement(panel, element, kUgAttrSliderMin, minimum, 0);
  ugChangeElement(panel, element, kUgAttrSliderMax, maximum, 0);
  ugChangeElement(panel, element, kUgAttrSliderValue, value, 1);
  // Applies the rule of sliderFlags again, since a new range can gain or lose its choice after the
  // slider was made.
  enableIf(panel, element, enabled && minimum < maximum);
}

void showSlider(UgPanel* panel, UgElementHandle element, bool enabled, const SliderRange& range,
                int32_t value) {
  showSlider(panel, element, enabled, range.minimum, range.maximum, value);
}
