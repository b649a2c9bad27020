// What the panel updaters share: whether there is a panel to update, which layer the
// tabs may edit, and setting a gadget's enabled state and shown value in one call.
// Every setter takes the panel the gadget lies on; a handle of 0 changes nothing.
#pragma once

#include <cstdint>

#include "host/ug.h"
#include "panel/slider_ranges.h"

struct OperatorState;
struct Layer;

// The full control panel is on the screen (not collapsed, not removed).
bool fullPanelShown(const OperatorState* state);
// The current layer when tabs 2 and 3 may edit it: in the path view always, in the
// time view only while the current frame lies within its range. Else null.
Layer* liveLayer(const OperatorState* state);
// The current layer when tabs 4 and 5 may edit it: only in the path view.
Layer* pathViewLayer(const OperatorState* state);

// The help texts of the source buttons, which name what they choose.
inline int32_t layerSourceHelp(int32_t sourceType) {
  return sourceType >= 1 && sourceType <= 3 ? 108 + sourceType : 112;
}
inline int32_t borderSourceHelp(int32_t borderType) { return borderType == 1 ? 154 : 153; }

void enableIf(UgPanel* panel, UgElementHandle element, bool enabled);
void showCheck(UgPanel* panel, UgElementHandle element, int32_t checked);
void showIndex(UgPanel* panel, UgElementHandle element, int32_t index);
void showHelp(const OperatorState* state, UgPanel* panel, UgElementHandle element, int32_t help);
void showText(UgPanel* panel, UgElementHandle element, const XChar* text);
// Frames as time code.
void showTimeCode(UgPanel* panel, UgElementHandle element, int32_t frames);
// Range and value; the slider is enabled only when asked and its range holds more
// than one value.
void showSlider(UgPanel* panel, UgElementHandle element, bool enabled, int32_t minimum,
                int32_t maximum, int32_t value);
void showSlider(UgPanel* panel, UgElementHandle element, bool enabled, const SliderRange& range,
                int32_t value);
