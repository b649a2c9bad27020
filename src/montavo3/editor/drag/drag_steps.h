// What the drag modes share: one table of steps per mode, the snapping arithmetic and
// the pictures of a drag. beginDrag, dragKey, dragPointer, commitDrag and cancelDrag
// (drag_session.cpp) run the common parts and call the active mode's steps.
#pragma once

#include <algorithm>
#include <cstdint>

#include "editor/drag_session.h"
#include "model/key_ops.h"

struct OperatorState;
struct EditorLoop;
struct HandleRect;

struct DragModeSteps {
  // Saves the dragged values and sets the bounds; false when the drag cannot start.
  bool (*save)(OperatorState* state, DragSession* drag);
  // The offset of the pointer from the centre of the screen, applied and clamped.
  void (*pointer)(OperatorState* state, DragSession* drag, int32_t dx, int32_t dy);
  // A cursor key; false when the key is not one of the mode's.
  bool (*key)(OperatorState* state, DragSession* drag, uint16_t code);
  // Puts the current pair into the model and shows it, after every step.
  void (*show)(OperatorState* state, EditorLoop* loop);
  // Puts the saved values back (cancel) and frees what save allocated.
  void (*restore)(OperatorState* state, DragSession* drag);
  // Frees what save allocated (commit); may be null.
  void (*release)(DragSession* drag);
  int32_t valueKind;    // the value panel's kind (DragValueKind), 0 for none
  bool frozenSource;    // the current layer's source is frozen while the drag lasts
  bool keyPath;         // the current layer's path is rebuilt when the drag ends
  bool rotating;        // the dragged layer is drawn turned
  // The handle the pointer goes back to when a handle started the drag; null: home.
  HandleRect* (*handle)(OperatorState* state);
};

extern const DragModeSteps kPanBackgroundSteps;
extern const DragModeSteps kMoveKeySteps;
extern const DragModeSteps kMovePathSteps;
extern const DragModeSteps kSizeKeySteps;
extern const DragModeSteps kRotateKeySteps;

// A snapping step as stored; steps below 1 (an old or damaged file) act as 10.
inline int32_t snapStep(int32_t step) { return step < 1 ? 10 : step; }
// Snapping with the truncating remainder: negative values go toward zero.
inline int32_t snapDown(int32_t v, int32_t step) { return v - v % step; }
// The next and the previous grid line from v.
inline int32_t nextGridLine(int32_t v, int32_t step) { return v + step - (v + step) % step; }
inline int32_t prevGridLine(int32_t v, int32_t step) { return v - step - (v - step) % step; }
// A cursor key's step of a dragged pair along the key's axis: by plain, or with the
// grid on to the next or previous line of that axis's step. False for another key.
bool cursorKeyStep(uint16_t code, int32_t plain, bool grid, int32_t stepX, int32_t stepY,
                   int32_t* x, int32_t* y);
// v + d inside [lo, hi], in 64 bits so that no offset can overflow.
inline int32_t addClamped(int32_t v, int64_t d, int32_t lo, int32_t hi) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + d, lo, hi));
}

// Frees the underlay and composes it again for the present view and zoom; false
// (logged) when it cannot be composed.
bool composeUnderlay(OperatorState* state);
// Draws the current layer on a fresh copy of the underlay and shows it; nothing
// without an underlay.
void redrawOnUnderlay(OperatorState* state, int32_t rotating);
// The keep-in-frame rule while keys are dragged: the preview zooms out when the area
// leaves the frame and back in when it returns, if the drag zoomed it out.
void keepDragInFrame(OperatorState* state, DragSession* drag, const KeyBounds& area);

// pickLayer: its start, and the click that names the target.
void beginPickLayer(OperatorState* state, EditorLoop* loop);
void pickLayerAt(OperatorState* state, EditorLoop* loop, int32_t x, int32_t y);
// Ends pickLayer without a change.
void endPickLayer(OperatorState* state, EditorLoop* loop);

// A screen position as a point of the preview's frame area.
struct FramePoint {
  int32_t x, y;
};
FramePoint framePoint(const OperatorState* state, int32_t x, int32_t y);
// The topmost layer (first in the list) whose last drawn box holds the point; null
// when none does.
Layer* layerAtPoint(OperatorState* state, FramePoint p);
