// The frame both auxiliary panels share: one row of gadgets in a framed panel, centred
// on the screen at the bottom or the top of the visible area like the control panel.
#pragma once

#include <cstdint>

struct OperatorState;
struct UgPanel;

struct AuxPanelLayout {
  int32_t margin, gap, gadgetWidth, rowHeight;
};
AuxPanelLayout auxPanelLayout();
// The panel of the inner width (gadgets and gaps) as a child of editorScreen with its
// frame drawn; null (logged) when it cannot be created.
UgPanel* createAuxPanel(OperatorState* state, int32_t innerWidth, int32_t atBottom);
