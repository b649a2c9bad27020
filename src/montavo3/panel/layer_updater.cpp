// Tab 2 after a change: the layer's source, blend and picture, and its caption. A
// text layer is its caption, so its caption cannot be switched off, fitted, placed or
// sized here.
#include "montavo3.h"
#include "panel/gadget_state.h"
#include "panel/updaters.h"

// Brings the layer tab's gadgets in line with the live layer, reaching them through the handles
// buildLayerPage stored. It takes one of three paths: no layer disables everything but the add
// button, a text layer gets a fixed caption setup, and any other layer has its caption controls
// follow captionOn. It changes only what is shown and never writes to the layer.
void updateLayerTab(OperatorState* state) {
  if (!fullPanelShown(state)) return;
  const TabPageGadgets& g = state->editor.gadgets.page;
  UgPanel* page = state->editor.tabPage;
  const Layer* layer = liveLayer(state);
  if (!layer) {
    for (UgElementHandle h : {g.deleteLayerButton, g.copyLayerButton, g.sourceTypePopup,
                              g.layerSourceButton, g.captionTextField, g.captionOnBox,
                              g.captionFitBox, g.captionPositionPopup, g.fontButton, g.styleButton,
                              g.captionSizeSlider, g.screenBlendBox, g.hidePictureBox})
      enableIf(page, h, false);
    showCheck(page, g.screenBlendBox, 0);
    showCheck(page, g.hidePictureBox, 0);
    return;
  }
  const bool text = layer->sourceType == kSourceText;
  enableIf(page, g.deleteLayerButton, true);
  enableIf(page, g.copyLayerButton, true);
  enableIf(page, g.sourceTypePopup, true);
  showIndex(page, g.sourceTypePopup, layer->sourceType - 1);
  // A text layer's source button is disabled below, so its help is left as it was.
  if (!text) showHelp(state, page, g.layerSourceButton, layerSourceHelp(layer->sourceType));
  enableIf(page, g.layerSourceButton, !text);
  enableIf(page, g.screenBlendBox, true);
  showCheck(page, g.screenBlendBox, layer->screenBlend);
  enableIf(page, g.hidePictureBox, true);
  showCheck(page, g.hidePictureBox, layer->showPicture != 1 ? 1 : 0);
  enableIf(page, g.captionOnBox, !text);
  // Text layers show the caption as on and not fitted whatever the layer's fields hold.
  showCheck(page, g.captionOnBox, text ? 1 : layer->captionOn);
  showCheck(page, g.captionFitBox, text ? 0 : layer->captionFitWidth);
  if (g.captionTextField != kUgNoElement)
    ugChangeElement(page, g.captionTextField, kUgAttrStringText, reinterpret_cast<intptr_t>(layer->captionText), 1);

  // This path must return before captionOn is consulted, since a 0 there would disable the text,
  // font and style controls a text layer needs.
  if (text) {
    for (UgElementHandle h : {g.captionFitBox, g.captionPositionPopup, g.captionSizeSlider})
      enableIf(page, h, false);
    for (UgElementHandle h : {g.captionTextField, g.fontButton, g.styleButton}) enableIf(page, h, true);
    return;
  }
  const bool fitted = layer->captionFitWidth == 1;
  const bool on = layer->captionOn == 1;
  // Range and value change together with the fit box: percent in 10 to 200 when fitted, size in 10
  // to 500 otherwise.
  showSlider(page, g.captionSizeSlider, on, fitted ? kCaptionWidthRange : kCaptionSizeRange,
             fitted ? layer->captionWidthPercent : layer->captionSize);
  // With the caption off, the popup keeps its last entry and is only disabled.
  if (on) showIndex(page, g.captionPositionPopup, layer->captionPosition - 1);
  for (UgElementHandle h : {g.captionFitBox, g.captionTextField, g.captionPositionPopup, g.fontButton,
                            g.styleButton})
    enableIf(page, h, on);
}
