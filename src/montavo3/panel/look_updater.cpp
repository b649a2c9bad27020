// Tab 3 after a change: border, shadow and mask controls follow their switches; a
// screen-blended layer has no border.
#include "montavo3.h"
#include "panel/gadget_state.h"
#include "panel/updaters.h"

// Matches the look tab to the live layer after an edit or right after buildLookPage has made the
// gadgets. Each switch is read from the layer and decides whether its dependent controls are
// enabled, while the soft edge depends on no switch. Only the gadgets change, the layer is read
// but not written.
void updateLookTab(OperatorState* state) {
  if (!fullPanelShown(state)) return;
  const TabPageGadgets& g = state->editor.gadgets.page;
  UgPanel* page = state->editor.tabPage;
  const Layer* layer = liveLayer(state);
  if (!layer) {
    // The shadow's opacity box and the copy and paste buttons stay as they are.
    for (UgElementHandle h : {g.borderBox, g.borderTypePopup, g.borderSourceButton, g.borderWidthSlider,
                              g.shadowBox, g.shadowColourButton, g.shadowDirectionPopup,
                              g.shadowDistanceSlider, g.maskBox, g.maskSourceButton, g.softEdgeSlider,
                              g.shadowBlurSlider})
      enableIf(page, h, false);
    // Checks and values are not reset on this path, so the disabled gadgets go on showing what
    // they last had.
    return;
  }
  const bool blended = layer->screenBlend == 1;
  enableIf(page, g.borderBox, !blended);
  // A blended layer shows the box unchecked, but its stored borderOn is left alone.
  showCheck(page, g.borderBox, blended ? 0 : layer->borderOn);
  enableIf(page, g.shadowBox, true);
  showCheck(page, g.shadowBox, layer->shadowOn);
  enableIf(page, g.maskBox, true);
  showCheck(page, g.maskBox, layer->maskOn);

  const bool border = layer->borderOn == 1;
  // With the border off, the popup and the button's help keep their last state; the width slider
  // below is given the layer's value either way.
  if (border) {
    showIndex(page, g.borderTypePopup, layer->borderType - 1);
    showHelp(state, page, g.borderSourceButton, borderSourceHelp(layer->borderType));
  }
  enableIf(page, g.borderTypePopup, border);
  enableIf(page, g.borderSourceButton, border);
  showSlider(page, g.borderWidthSlider, border, kBorderWidthRange, layer->borderWidth);

  const bool shadow = layer->shadowOn == 1;
  enableIf(page, g.shadowColourButton, shadow);
  enableIf(page, g.shadowOpacityBox, shadow);
  enableIf(page, g.shadowDirectionPopup, shadow);
  // The same holds for the shadow: opacity box and direction are refreshed only while it is on,
  // distance and blur in both cases.
  if (shadow) {
    showCheck(page, g.shadowOpacityBox, layer->shadowFollowsOpacity);
    showIndex(page, g.shadowDirectionPopup, layer->shadowDirection - 1);
  }
  showSlider(page, g.shadowDistanceSlider, shadow, kShadowDistanceRange, layer->shadowDistance);
  showSlider(page, g.shadowBlurSlider, shadow, kShadowBlurRange, layer->shadowBlur);

  enableIf(page, g.maskSourceButton, layer->maskOn == 1);
  // Enabled for any live layer, with or without a mask.
  showSlider(page, g.softEdgeSlider, true, kSoftEdgeRange, layer->softEdge);
}
