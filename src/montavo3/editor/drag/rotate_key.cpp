// rotateKey: the current key's angle follows the pointer's horizontal motion, a tenth
// of a degree per pixel or one snapping step per motion, always in [0, 360).
#include <cmath>

#include "editor/drag/drag_steps.h"
#include "editor/loop_state.h"
#include "key_nodes.h"
#include "montavo3.h"
#include "panel/aux_panels.h"

namespace {

// Into [0, 360): the remainder of the division, as repeated adding or subtracting of
// 360 would leave it, without a loop as long as the angle is large.
double normalised(double angle) {
  if (!std::isfinite(angle)) return 0.0;
  double a = std::fmod(angle, 360.0);
  if (a < 0.0) a += 360.0;
  return a >= 360.0 ? a - 360.0 : a;
}

// Whole degrees, truncated down to a multiple of the step.
double onStep(double angle, int32_t step) {
  const auto whole = static_cast<int32_t>(angle);
  return whole - whole % step;
}

bool save(OperatorState* state, DragSession* drag) {
  const Keyframe* key = state->composition.currentKeyframe;
  if (!isTimedKey(key)) return false;
  drag->savedAngle = key->angle;
  return true;
}

void pointer(OperatorState* state, DragSession*, int32_t dx, int32_t) {
  const Composition& c = state->composition;
  Keyframe* key = c.currentKeyframe;
  if (!isSet(c.angleSnapOn)) {
    key->angle = normalised(key->angle + dx / 10.0);
    return;
  }
  if (dx == 0) return;
  const int32_t step = snapStep(c.angleStep);
  double a = key->angle + (dx > 0 ? step : -step);
  if (a < 0.0) a += 360.0;
  else if (a >= 360.0) a -= 360.0;
  key->angle = normalised(onStep(a, step));
}

bool key(OperatorState* state, DragSession*, uint16_t code) {
  const Composition& c = state->composition;
  Keyframe* key = c.currentKeyframe;
  if (code != kUgKeyLeft && code != kUgKeyRight) return false;
  const bool up = code == kUgKeyRight;
  if (!isSet(c.angleSnapOn)) {
    key->angle = normalised(key->angle + (up ? 1.0 : -1.0));
    return true;
  }
  // Signed, so that a step down past 0 comes round from 360.
  const int32_t step = snapStep(c.angleStep);
  int64_t t = static_cast<int64_t>(key->angle) + (up ? step : -step);
  if (t < 0) t += 360;
  key->angle = normalised(static_cast<double>(t - t % step));
  return true;
}

void show(OperatorState* state, EditorLoop*) {
  showDragValue(state, state->composition.currentKeyframe, kDragAngle);
  redrawOnUnderlay(state, 1);
}

void restore(OperatorState* state, DragSession* drag) {
  state->composition.currentKeyframe->angle = drag->savedAngle;
}

HandleRect* rotateHandle(OperatorState* state) { return &state->editor.handles.rotateHandleRect; }

}  // namespace

const DragModeSteps kRotateKeySteps = {
    .save = save,
    .pointer = pointer,
    .key = key,
    .show = show,
    .restore = restore,
    .release = nullptr,
    .valueKind = kDragAngle,
    .frozenSource = true,
    .keyPath = false,
    .rotating = true,
    .handle = rotateHandle,
};
