/*
 * Selects a node together with its time, and shows the current frame on the main panel's slider.
 */
#include "editor/commands/command_steps.h"

#include "editor/select_key.h"
#include "montavo3.h"
#include "preview/preview.h"

void selectNode(OperatorState* state, Layer* layer, Keyframe* node) {
  Composition& c = state->composition;
  c.currentLayer = layer;
  // Without a layer the node is dropped too, so no key stays current alone.
  c.currentKeyframe = layer ? node : nullptr;
  frameFromCurrentKey(state);
}

void showFrameOnTimeSlider(OperatorState* state) {
  EditorState& e = state->editor;
  if (e.editorView != kTimeView || !e.mainPanel) return;
  ugChangeElement(e.mainPanel, e.gadgets.main.timeSlider, kUgAttrSliderValue,
                  state->composition.currentFrame, 1);
}
