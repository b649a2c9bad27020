// Tab 1 after a change: the background's kind and fit, and which of its controls
// apply to that kind.
#include "montavo3.h"
#include "panel/gadget_state.h"
#include "panel/updaters.h"

namespace {

// Indexed by the background type minus 1, so the order must follow the type values.
constexpr int32_t kSourceHelp[] = {410, 412, 413, 414};  // clip, image, animation, colour
constexpr int32_t kFitStretch = 2, kFitTile = 3;

}  // namespace

void updateBackgroundTab(OperatorState* state) {
  // The collapsed panel has no tab page, so there is nothing to update.
  if (!fullPanelShown(state)) return;
  const Composition& c = state->composition;
  const EditorState& e = state->editor;
  const TabPageGadgets& g = e.gadgets.page;
  UgPanel* page = e.tabPage;
  showIndex(page, g.backgroundTypePopup, c.backgroundType - 1);
  showIndex(page, g.backgroundFitPopup, c.backgroundFit - 1);
  if (g.tileScaleSlider != kUgNoElement)
    ugChangeElement(page, g.tileScaleSlider, kUgAttrSliderValue, static_cast<intptr_t>(c.tileScale), 1);

  const int32_t type = c.backgroundType;
  const bool picture = type == kBackgroundImage || type == kBackgroundAnim;
  // The range test also guards the table: a type outside clip to colour would index past its four
  // entries.
  if (type >= kBackgroundClip && type <= kBackgroundColour)
    showHelp(state, page, g.backgroundSourceButton, kSourceHelp[type - 1]);
  enableIf(page, g.backgroundSourceButton, type >= kBackgroundClip && type <= kBackgroundColour);
  enableIf(page, g.backgroundFitPopup, picture);
  // The scale matters only for a tiled picture, and the slider needs a real range: equal bounds
  // leave nothing to choose.
  enableIf(page, g.tileScaleSlider,
           picture && c.backgroundFit == kFitTile && e.tileScaleMin < e.tileScaleMax);
  // A stretched picture fills the frame exactly, which leaves nothing to pan.
  enableIf(page, g.panButton, picture && c.backgroundFit != kFitStretch);
}
