// movePath: every key of the current layer moves with the current one, as far as all
// of them stay inside one frame beyond each edge.
#include <cstdlib>

#include "editor/drag/drag_steps.h"
#include "editor/loop_state.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

// Serves a failed save, commit and cancel alike. Clearing the pointers and the count makes a
// second call harmless.
void freeSaved(DragSession* drag) {
  std::free(drag->savedKeysX);
  std::free(drag->savedKeysY);
  drag->savedKeysX = drag->savedKeysY = nullptr;
  drag->savedKeyCount = 0;
}

// Keeps every key's position in list order, in two parallel arrays that the session owns until
// restore or release frees them.
bool save(OperatorState* state, DragSession* drag) {
  const Composition& c = state->composition;
  const Layer* layer = c.currentLayer;
  const int32_t count = lstCount(&layer->keyframes);
  drag->savedKeysX = static_cast<int16_t*>(std::calloc(count, sizeof(int16_t)));
  drag->savedKeysY = static_cast<int16_t*>(std::calloc(count, sizeof(int16_t)));
  // One array may exist without the other; freeSaved copes with both cases, so a refused drag
  // holds no memory.
  if (!drag->savedKeysX || !drag->savedKeysY) {
    MO3_ERROR("no memory to keep the key positions of a path drag");
    freeSaved(drag);
    return false;
  }
  drag->savedKeyCount = count;
  int32_t i = 0;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n), ++i) {
    drag->savedKeysX[i] = asKey(n)->x;
    drag->savedKeysY[i] = asKey(n)->y;
  }
  const Keyframe* key = c.currentKeyframe;
  drag->savedX = drag->valueX = key->x;
  drag->savedY = drag->valueY = key->y;
  // The range is given for the current key's position but takes in all keys, so clamping this one
  // pair limits the whole path.
  const KeyBounds range = moveAllKeysRange(&c, layer, key->x, key->y);
  drag->minX = range.minX;
  drag->minY = range.minY;
  drag->maxX = range.maxX;
  drag->maxY = range.maxY;
  return true;
}

// No grid here: snapping would line up only the current key, as the others keep their distance
// from it.
void pointer(OperatorState*, DragSession* drag, int32_t dx, int32_t dy) {
  drag->valueX = addClamped(drag->valueX, dx, drag->minX, drag->maxX);
  drag->valueY = addClamped(drag->valueY, dy, drag->minY, drag->maxY);
}

bool key(OperatorState*, DragSession* drag, uint16_t code) {
  int32_t x = drag->valueX, y = drag->valueY;
  // Two pixels per key press; with the grid off, the steps of 1 play no part.
  if (!cursorKeyStep(code, 2, false, 1, 1, &x, &y)) return false;
  drag->valueX = addClamped(x, 0, drag->minX, drag->maxX);
  drag->valueY = addClamped(y, 0, drag->minY, drag->maxY);
  return true;
}

void show(OperatorState* state, EditorLoop* loop) {
  Layer* layer = state->composition.currentLayer;
  const Keyframe* key = state->composition.currentKeyframe;
  // moveAllKeys takes an offset, not a position: with the current key at 100 and a wanted value of
  // 104, every key moves by 4. Both differences are taken before any key moves, and a repeated
  // show with the same pair moves nothing.
  moveAllKeys(layer, loop->drag.valueX - key->x, loop->drag.valueY - key->y);
  rebuildLayerPath(state, layer);
  // The box around all keys is tested, so one key leaving the frame is enough to zoom out.
  keepDragInFrame(state, &loop->drag, keyBounds(layer));
  redrawOnUnderlay(state, 0);
}

// Positions are matched to keys by their place in the list, so keys must not be added, removed or
// reordered during the drag. Frees the arrays itself, as release belongs to commit.
void restore(OperatorState* state, DragSession* drag) {
  int32_t i = 0;
  const Layer* layer = state->composition.currentLayer;
  for (ListNode* n = lstFirst(&layer->keyframes); n && i < drag->savedKeyCount; n = lstNext(n), ++i) {
    asKey(n)->x = drag->savedKeysX[i];
    asKey(n)->y = drag->savedKeysY[i];
  }
  freeSaved(drag);
}

}  // namespace

const DragModeSteps kMovePathSteps = {
    .save = save,
    .pointer = pointer,
    .key = key,
    .show = show,
    .restore = restore,
    .release = freeSaved,
    .valueKind = 0,
    .frozenSource = false,
    .keyPath = true,
    .rotating = false,
    .handle = nullptr,
};
