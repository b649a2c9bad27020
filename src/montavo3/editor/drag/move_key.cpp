// moveKey: the current key's position follows the pointer, on the grid when it is on,
// inside one frame beyond each edge; the preview zooms out while the key is outside
// the frame.
#include "editor/drag/drag_steps.h"
#include "editor/loop_state.h"
#include "model/layer_paths.h"
#include "montavo3.h"
#include "panel/aux_panels.h"

namespace {

Keyframe* currentKey(OperatorState* state) { return state->composition.currentKeyframe; }

// Reads the current key without a null check, so a drag may only start with one selected. Position
// and bounds go into the session; nothing is allocated, hence no release step in the table.
bool save(OperatorState* state, DragSession* drag) {
  const Composition& c = state->composition;
  const Keyframe* key = c.currentKeyframe;
  drag->savedX = drag->valueX = key->x;
  drag->savedY = drag->valueY = key->y;
  // The range is three frames long on each axis: a frame 720 wide gives -720 to 1439, both ends
  // included.
  drag->minX = -c.frameWidth;
  drag->minY = -c.frameHeight;
  drag->maxX = 2 * c.frameWidth - 1;
  drag->maxY = 2 * c.frameHeight - 1;
  return true;
}

void pointer(OperatorState* state, DragSession* drag, int32_t dx, int32_t dy) {
  const Composition& c = state->composition;
  drag->valueX = addClamped(drag->valueX, dx, drag->minX, drag->maxX);
  drag->valueY = addClamped(drag->valueY, dy, drag->minY, drag->maxY);
  // Snapping after the clamp cannot leave the bounds, because snapDown goes toward zero and zero
  // lies between them: with a step of 10, 17 becomes 10 and -7 becomes 0.
  if (isSet(c.gridOn)) {
    drag->valueX = snapDown(drag->valueX, snapStep(c.gridStepX));
    drag->valueY = snapDown(drag->valueY, snapStep(c.gridStepY));
  }
}

bool key(OperatorState* state, DragSession* drag, uint16_t code) {
  const Composition& c = state->composition;
  int32_t x = drag->valueX, y = drag->valueY;
  // Works on copies, so a key of another kind leaves the session untouched.
  if (!cursorKeyStep(code, 1, isSet(c.gridOn), snapStep(c.gridStepX), snapStep(c.gridStepY), &x, &y))
    return false;
  // An offset of 0 only clamps. The bound wins over the grid: in a frame 720 wide with a step of
  // 10, a step right from 1430 aims at 1440 and ends at 1439.
  drag->valueX = addClamped(x, 0, drag->minX, drag->maxX);
  drag->valueY = addClamped(y, 0, drag->minY, drag->maxY);
  return true;
}

// The key is written first, since the value panel and the path rebuild work from the model. The
// zoom is settled before the redraw, which needs the underlay composed for that zoom.
void show(OperatorState* state, EditorLoop* loop) {
  Keyframe* key = currentKey(state);
  key->x = static_cast<int16_t>(loop->drag.valueX);
  key->y = static_cast<int16_t>(loop->drag.valueY);
  showDragValue(state, key, kDragPosition);
  rebuildLayerPath(state, state->composition.currentLayer);
  keepDragInFrame(state, &loop->drag, {key->x, key->y, key->x, key->y});
  redrawOnUnderlay(state, 0);
}

void restore(OperatorState* state, DragSession* drag) {
  Keyframe* key = currentKey(state);
  key->x = static_cast<int16_t>(drag->savedX);
  key->y = static_cast<int16_t>(drag->savedY);
}

HandleRect* moveHandle(OperatorState* state) { return &state->editor.handles.moveHandleRect; }

bool inFrame(const Composition& c, const KeyBounds& area) {
  // The area's maximum is a position, not a size, so x = 720 is already outside a frame 720 wide.
  return area.minX >= 0 && area.maxX < c.frameWidth && area.minY >= 0 && area.maxY < c.frameHeight;
}

// The new zoom for all paths and the underlay.
void rezoom(OperatorState* state, int32_t zoomedOut) {
  state->editor.zoomedOut = zoomedOut;
  rebuildAllPaths(state);
  composeUnderlay(state);
}

}  // namespace

// Also serves movePath. zoomForced records that the drag itself zoomed out; a preview that was
// zoomed out beforehand stays so when the area comes back inside.
void keepDragInFrame(OperatorState* state, DragSession* drag, const KeyBounds& area) {
  const bool inside = inFrame(state->composition, area);
  if (!isSet(state->editor.zoomedOut) && !inside) {
    drag->zoomForced = 1;
    rezoom(state, 1);
  } else if (isSet(state->editor.zoomedOut) && isSet(drag->zoomForced) && inside) {
    rezoom(state, 0);
  }
}

const DragModeSteps kMoveKeySteps = {
    .save = save,
    .pointer = pointer,
    .key = key,
    .show = show,
    .restore = restore,
    .release = nullptr,
    .valueKind = kDragPosition,
    .frozenSource = true,
    .keyPath = true,
    .rotating = false,
    .handle = moveHandle,
};
