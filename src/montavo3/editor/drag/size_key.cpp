// sizeKey: the current key's width and height follow the pointer, always even and
// inside their bounds; a key that keeps its aspect derives its height from its width.
#include <cmath>

#include "editor/drag/drag_steps.h"
#include "editor/loop_state.h"
#include "host/op.h"
#include "key_nodes.h"
#include "montavo3.h"
#include "panel/aux_panels.h"

namespace {

constexpr int32_t kMinimumSize = 10;

bool save(OperatorState* state, DragSession* drag) {
  const Composition& c = state->composition;
  const Keyframe* key = c.currentKeyframe;
  if (!isTimedKey(key)) return false;
  const bool text = c.currentLayer->sourceType == kSourceText;
  drag->savedX = drag->valueX = key->width;
  drag->savedY = drag->valueY = key->height;
  drag->minX = drag->minY = kMinimumSize;
  drag->maxX = text ? 4 * c.frameWidth : c.frameWidth + c.frameWidth / 2;
  drag->maxY = text ? 4 * c.frameHeight : c.frameHeight + c.frameHeight / 2;
  drag->aspect = key->height > 0 ? static_cast<double>(key->width) / key->height : 0.0;
  return true;
}

// width / height to keep, 0 for none: the key's own at the start, the frozen source's
// (or its crop's) once there is one.
double keptAspect(const OperatorState* state, const DragSession& drag) {
  const Keyframe* key = state->composition.currentKeyframe;
  if (!isSet(key->keepAspect)) return 0.0;
  const Image* source = state->editor.dragSourcePicture;
  if (!source) return drag.aspect;
  if (key->cropLeft != -1) {
    const int32_t w = key->cropRight - key->cropLeft + 1, h = key->cropBottom - key->cropTop + 1;
    return w > 0 && h > 0 ? static_cast<double>(w) / h : drag.aspect;
  }
  return source->height > 0 ? static_cast<double>(source->width) / source->height : drag.aspect;
}

int32_t boundedTrunc(double v, int32_t lo, int32_t hi) {
  if (!(v > lo)) return lo;  // also a NaN
  if (v >= hi) return hi;
  return static_cast<int32_t>(v);
}

// Bounds, aspect and evenness: the height of a kept aspect comes from the width; when
// that height leaves its bounds it is clamped and the width derived back from it.
void settle(const OperatorState* state, DragSession* drag, int64_t w, int64_t h) {
  int32_t width = static_cast<int32_t>(std::clamp<int64_t>(w, drag->minX, drag->maxX));
  int32_t height = static_cast<int32_t>(std::clamp<int64_t>(h, drag->minY, drag->maxY));
  const double aspect = keptAspect(state, *drag);
  if (aspect > 0.0) {
    const double derived = std::trunc(width / aspect);
    height = boundedTrunc(derived, drag->minY, drag->maxY);
    if (derived < drag->minY || derived > drag->maxY)
      width = boundedTrunc(height * aspect, drag->minX, drag->maxX);
  }
  drag->valueX = evenDown(width);
  drag->valueY = evenDown(height);
}

void pointer(OperatorState* state, DragSession* drag, int32_t dx, int32_t dy) {
  const Composition& c = state->composition;
  int64_t w = int64_t{drag->valueX} + dx, h = int64_t{drag->valueY} + dy;
  w = std::clamp<int64_t>(w, drag->minX, drag->maxX);
  h = std::clamp<int64_t>(h, drag->minY, drag->maxY);
  if (isSet(c.sizeGridOn)) {
    w = snapDown(static_cast<int32_t>(w), snapStep(c.sizeStepX));
    h = snapDown(static_cast<int32_t>(h), snapStep(c.sizeStepY));
  }
  settle(state, drag, w, h);
}

bool key(OperatorState* state, DragSession* drag, uint16_t code) {
  const Composition& c = state->composition;
  int32_t w = drag->valueX, h = drag->valueY;
  if (!cursorKeyStep(code, 2, isSet(c.sizeGridOn), snapStep(c.sizeStepX), snapStep(c.sizeStepY), &w, &h))
    return false;
  // With a kept aspect the width is what counts: a height key moves it as much.
  if (keptAspect(state, *drag) > 0.0) w += h - drag->valueY;
  settle(state, drag, w, h);
  return true;
}

void show(OperatorState* state, EditorLoop* loop) {
  Keyframe* key = state->composition.currentKeyframe;
  key->width = static_cast<int16_t>(loop->drag.valueX);
  key->height = static_cast<int16_t>(loop->drag.valueY);
  showDragValue(state, key, kDragSize);
  redrawOnUnderlay(state, 0);
}

void restore(OperatorState* state, DragSession* drag) {
  Keyframe* key = state->composition.currentKeyframe;
  key->width = static_cast<int16_t>(drag->savedX);
  key->height = static_cast<int16_t>(drag->savedY);
}

HandleRect* sizeHandle(OperatorState* state) { return &state->editor.handles.sizeHandleRect; }

}  // namespace

const DragModeSteps kSizeKeySteps = {
    .save = save,
    .pointer = pointer,
    .key = key,
    .show = show,
    .restore = restore,
    .release = nullptr,
    .valueKind = kDragSize,
    .frozenSource = true,
    .keyPath = false,
    .rotating = false,
    .handle = sizeHandle,
};
