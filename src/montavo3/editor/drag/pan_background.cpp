// panBackground: the background picture follows the pointer inside its pan range;
// only the background is drawn while it moves.
#include "editor/drag/drag_steps.h"
#include "editor/loop_state.h"
#include "montavo3.h"
#include "preview/preview.h"
#include "preview/preview_background.h"

namespace {

bool save(OperatorState* state, DragSession* drag) {
  const Composition& c = state->composition;
  const PanRange range = backgroundPanRange(state);
  drag->savedX = drag->valueX = c.panX;
  drag->savedY = drag->valueY = c.panY;
  drag->minX = range.minX;
  drag->minY = range.minY;
  drag->maxX = range.maxX;
  drag->maxY = range.maxY;
  return true;
}

// The picture moves with the pointer, so the pan goes the other way.
void pointer(OperatorState*, DragSession* drag, int32_t dx, int32_t dy) {
  drag->valueX = addClamped(drag->valueX, -int64_t{dx}, drag->minX, drag->maxX);
  drag->valueY = addClamped(drag->valueY, -int64_t{dy}, drag->minY, drag->maxY);
}

bool key(OperatorState*, DragSession* drag, uint16_t code) {
  int32_t x = drag->valueX, y = drag->valueY;
  if (!cursorKeyStep(code, 2, false, 1, 1, &x, &y)) return false;
  drag->valueX = addClamped(x, 0, drag->minX, drag->maxX);
  drag->valueY = addClamped(y, 0, drag->minY, drag->maxY);
  return true;
}

void show(OperatorState* state, EditorLoop* loop) {
  Composition& c = state->composition;
  c.panX = static_cast<int16_t>(loop->drag.valueX);
  c.panY = static_cast<int16_t>(loop->drag.valueY);
  refreshBackgroundPreview(state);
  // Drawing a filling picture pulls a pan beyond it back; the drag goes on from there.
  loop->drag.valueX = c.panX;
  loop->drag.valueY = c.panY;
}

void restore(OperatorState* state, DragSession* drag) {
  state->composition.panX = static_cast<int16_t>(drag->savedX);
  state->composition.panY = static_cast<int16_t>(drag->savedY);
}

}  // namespace

const DragModeSteps kPanBackgroundSteps = {
    .save = save,
    .pointer = pointer,
    .key = key,
    .show = show,
    .restore = restore,
    .release = nullptr,
    .valueKind = 0,
    .frozenSource = false,
    .keyPath = false,
    .rotating = false,
    .handle = nullptr,
};
