// The main panel's navigation after a change of the selection, the layer list, the
// undo history or the tab; and the updater of the shown tab.
#include "montavo3.h"
#include "panel/gadget_state.h"
#include "panel/updaters.h"

void updateLayerNavigation(OperatorState* state) {
  if (!fullPanelShown(state)) return;
  const Composition& c = state->composition;
  const EditorState& e = state->editor;
  const MainPanelGadgets& g = e.gadgets.main;
  UgPanel* panel = e.mainPanel;
  enableIf(panel, g.undoButton, lstCount(&state->undo.undoHistory) > 0);
  enableIf(panel, g.redoButton, lstCount(&state->undo.redoHistory) > 0);

  const Layer* layer = c.currentLayer;
  // The layer buttons are made in the path view only; elsewhere their handles are 0.
  const bool above = layer && lstPrev(&layer->link);
  const bool below = layer && lstNext(&layer->link);
  for (UgElementHandle h : {g.firstLayerButton, g.prevLayerButton, g.layerToFrontButton, g.layerUpButton})
    enableIf(panel, h, above);
  for (UgElementHandle h : {g.nextLayerButton, g.lastLayerButton, g.layerDownButton, g.layerToBackButton})
    enableIf(panel, h, below);

  const Keyframe* key = layer ? c.currentKeyframe : nullptr;
  const bool before = key && lstPrev(&key->link);
  const bool after = key && lstNext(&key->link);
  enableIf(panel, g.firstKeyButton, before);
  enableIf(panel, g.prevKeyButton, before);
  enableIf(panel, g.nextKeyButton, after);
  enableIf(panel, g.lastKeyButton, after);

  enableIf(panel, g.resetTabButton, layer && c.editMode >= 3 && c.editMode <= 5);
}

void updateCurrentTab(OperatorState* state) {
  switch (state->composition.editMode) {
    case 1: updateBackgroundTab(state); break;
    case 2: updateLayerTab(state); break;
    case 3: updateLookTab(state); break;
    case 4: updateTimingTab(state); break;
    case 5: updateKeyTab(state); break;
    default: break;
  }
}
