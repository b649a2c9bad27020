// pickLayer: the preview shows every layer but the current one until the user clicks
// one of them, which then takes the current layer's motion and time range.
#include "archives/motion_copy.h"
#include "editor/change.h"
#include "editor/drag/drag_steps.h"
#include "editor/loop_state.h"
#include "host/op.h"
#include "host/ug.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "montavo3.h"
#include "panel/editor_panel.h"
#include "preview/preview.h"

namespace {

// A layer without keys passes null and counts as not outside.
bool outsideFrame(const Composition& c, const Keyframe* key) {
  return key && (key->x < 0 || key->x >= c.frameWidth || key->y < 0 || key->y >= c.frameHeight);
}

// The panel back after the mode, with the preview of the present state.
void showEnd(OperatorState* state, EditorLoop* loop) {
  refreshPreview(state);
  buildEditorPanel(state, &loop->request, loop->panelAtBottom, state->editor.panelCollapsed,
                   state->composition.editMode);
}

}  // namespace

// The inset is taken off only while zoomed out: with the preview at screen x 100 and an inset of
// 40, a click at 300 gives 160, otherwise 200. hitTestPreview adds the inset back for markers and
// paths.
FramePoint framePoint(const OperatorState* state, int32_t x, int32_t y) {
  FramePoint p{x - state->editor.previewScreenX, y - state->editor.previewScreenY};
  if (isSet(state->editor.zoomedOut)) {
    p.x -= state->previewGeometry.insetX;
    p.y -= state->previewGeometry.insetY;
  }
  return p;
}

Layer* layerAtPoint(OperatorState* state, FramePoint p) {
  for (ListNode* n = lstFirst(&state->composition.layers); n; n = lstNext(n)) {
    Layer* layer = asLayer(n);
    // A layer without a valid box has no usable corners and cannot be hit.
    if (!isSet(layer->boxValid)) continue;
    const int16_t* c = layer->boxCorners;
    // Entries 0 and 1 are the low corner, 4 and 5 the high one, edges included. The current layer
    // can be returned too; callers sort it out.
    if (c[0] <= p.x && p.x <= c[4] && c[1] <= p.y && p.y <= c[5]) return layer;
  }
  return nullptr;
}

void beginPickLayer(OperatorState* state, EditorLoop* loop) {
  Composition& c = state->composition;
  // One other layer starting outside the frame is enough to zoom out, so the search stops there.
  // The current layer is passed over because it is not shown in this mode.
  if (!isSet(state->editor.zoomedOut)) {
    for (ListNode* n = lstFirst(&c.layers); n; n = lstNext(n)) {
      if (asLayer(n) == c.currentLayer || !outsideFrame(c, firstKey(asLayer(n)))) continue;
      state->editor.zoomedOut = 1;
      rebuildAllPaths(state);
      break;
    }
  }
  const int32_t monitor = ugGetDefaultMonitor();
  // Refresh stays off until the panel is gone and the new picture is up, so the steps in between
  // do not show. Each disable needs its enable on the way out.
  ugDisableRefresh(monitor);
  removeEditorPanel(state);
  loop->drag.mode = DragMode::pickLayer;
  // The picture belongs to this function and is freed once shown. Without one the mode is still on
  // and waits for a click.
  if (Image* others = composeDragUnderlay(state)) {
    showPreview(state, others, nullptr);
    opFreeImage(others);
  }
  ugEnableRefresh(monitor);
}

void pickLayerAt(OperatorState* state, EditorLoop* loop, int32_t x, int32_t y) {
  Composition& c = state->composition;
  Layer* source = c.currentLayer;
  Layer* target = layerAtPoint(state, framePoint(state, x, y));
  // A click on no layer or on the current one changes nothing and leaves the mode on for another
  // try.
  if (!target || target == source) return;
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  // From here the mode ends, even when the change cannot begin or the motion cannot be applied.
  loop->drag.mode = DragMode::none;
  PendingChange change;
  if (beginChange(state, &change) == 0) {
    // The target takes the source's time range before applyMotion runs; its old range is kept for
    // the failure branch.
    const int32_t start = target->startFrame, end = target->endFrame;
    target->startFrame = source->startFrame;
    target->endFrame = source->endFrame;
    if (applyMotion(state, target, source, kMotionKeepsCrop) == 0) {
      rebuildLayerPath(state, target);
      c.currentLayer = target;
      c.currentKeyframe = firstKey(target);
      // With no key in the target the current frame stays where it was.
      if (c.currentKeyframe) c.currentFrame = c.currentKeyframe->frame;
      // No update flags are passed, as showEnd refreshes the preview and builds the panel anyway.
      commitChange(state, &change, 0);
    } else {
      target->startFrame = start;
      target->endFrame = end;
      cancelChange(state, &change);
    }
  }
  showEnd(state, loop);
  ugEnableRefresh(monitor);
}

// Nothing in the layers was touched while waiting, so no change has to be cancelled.
void endPickLayer(OperatorState* state, EditorLoop* loop) {
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  loop->drag.mode = DragMode::none;
  showEnd(state, loop);
  ugEnableRefresh(monitor);
}
