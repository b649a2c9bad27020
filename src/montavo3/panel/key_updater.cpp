// Tab 5 after a change: the current timed key's crop, size, opacity and rotation in
// the path view. A path point only has a place; colour areas and texts have nothing to
// crop and a colour area no aspect to keep; the last key has no turn to the next.
#include <algorithm>

#include "key_nodes.h"
#include "montavo3.h"
#include "panel/gadget_state.h"
#include "panel/updaters.h"

namespace {

// Opacity 0..255 in whole percent, rounded half up: (200 o + 255) / 510 is
// floor(100 o / 255 + 1/2) in integers.
int32_t opacityPercent(int32_t opacity) {
  return static_cast<int32_t>(std::min<int64_t>(100, (200 * int64_t{std::max(0, opacity)} + 255) / 510));
}

}  // namespace

void updateKeyTab(OperatorState* state) {
  if (!fullPanelShown(state)) return;
  const TabPageGadgets& g = state->editor.gadgets.page;
  UgPanel* page = state->editor.tabPage;
  const Layer* layer = pathViewLayer(state);
  const Keyframe* key = layer ? state->composition.currentKeyframe : nullptr;
  enableIf(page, g.keyMoveButton, key != nullptr);
  const UgElementHandle others[] = {g.cropButton, g.keySizeButton, g.keepAspectBox, g.keyRotateButton,
                                    g.fullFrameButton, g.opacitySlider, g.copyKeyButton,
                                    g.pasteKeyButton, g.angleSlider, g.turnDirectionPopup,
                                    g.extraTurnsSlider};
  if (!key || !isTimedKey(key)) {
    for (UgElementHandle h : others) enableIf(page, h, false);
    return;
  }
  for (UgElementHandle h : {g.keySizeButton, g.keyRotateButton, g.fullFrameButton, g.copyKeyButton})
    enableIf(page, h, true);
  const int32_t type = layer->sourceType;
  enableIf(page, g.cropButton, type != kSourceColour && type != kSourceText);
  enableIf(page, g.keepAspectBox, type != kSourceColour);
  showCheck(page, g.keepAspectBox, key->keepAspect);
  enableIf(page, g.pasteKeyButton, state->editor.keyClipboardFull == 1);
  showSlider(page, g.opacitySlider, true, kOpacityRange, opacityPercent(key->opacity));
  showSlider(page, g.angleSlider, true, kAngleRange, static_cast<int32_t>(key->angle));
  const bool turns = key != lastKey(layer);
  showIndex(page, g.turnDirectionPopup, key->turnDirection - 1);
  enableIf(page, g.turnDirectionPopup, turns);
  showSlider(page, g.extraTurnsSlider, turns, kExtraTurnsRange,
             static_cast<int32_t>(std::min<uint32_t>(key->extraTurns, kExtraTurnsRange.maximum)));
}
