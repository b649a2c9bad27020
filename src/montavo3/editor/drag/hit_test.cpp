// A left-button press in the preview with no drag on: a handle of the current key box
// starts its drag, a key marker selects its key, a click near the path inserts a path
// point there, and in the path view a layer's box selects the layer.
#include <limits>

#include "editor/change.h"
#include "editor/drag/drag_steps.h"
#include "editor/keep_in_frame.h"
#include "editor/loop_state.h"
#include "editor/pointer_editing.h"
#include "format/records.h"
#include "host/ug.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "montavo3.h"
#include "preview/preview.h"
#include "splpath.h"

namespace {

constexpr int32_t kPathReach = 10;      // pixels from the path that still hit it
constexpr int32_t kNarrowBox = 9;       // a segment's box this narrow or less ...
constexpr int32_t kNarrowWidening = 5;  // ... is widened by this much on each side

bool inside(const HandleRect& r, FramePoint p) {
  return r.left != kEmptyHandle && r.left <= p.x && p.x <= r.right && r.top <= p.y &&
         p.y <= r.bottom;
}

// The time slider of the time view shows the new current frame.
void showFrameOnSlider(OperatorState* state) {
  const EditorState& e = state->editor;
  if (e.editorView != kTimeView || !e.mainPanel || !e.gadgets.main.timeSlider) return;
  ugChangeElement(e.mainPanel, e.gadgets.main.timeSlider, kUgAttrSliderValue,
                  state->composition.currentFrame, 1);
}

void selectNode(OperatorState* state, Layer* layer, Keyframe* key) {
  Composition& c = state->composition;
  c.currentLayer = layer;
  c.currentKeyframe = key;
  if (key) c.currentFrame = pathPointFrame(layer, key);
}

// The marker of a key other than the current one under the point (preview pixels).
Keyframe* markerAt(const OperatorState* state, const Layer* layer, FramePoint q) {
  const PreviewHandles& h = state->editor.handles;
  if (h.handleScaleX <= 0.0 || h.handleScaleY <= 0.0) return nullptr;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) {
    Keyframe* key = asKey(n);
    if (key == state->composition.currentKeyframe) continue;
    const int32_t cx = static_cast<int32_t>(key->x / h.handleScaleX) + h.handleOriginX;
    const int32_t cy = static_cast<int32_t>(key->y / h.handleScaleY) + h.handleOriginY;
    const int32_t left = cx - h.handleImageWidth / 2, top = cy - h.handleImageHeight / 2;
    if (left <= q.x && q.x < left + h.handleImageWidth && top <= q.y &&
        q.y < top + h.handleImageHeight)
      return key;
  }
  return nullptr;
}

bool segmentBoxHolds(const PathSegment* s, FramePoint q) {
  double minX = s->minX, maxX = s->maxX, minY = s->minY, maxY = s->maxY;
  if (maxX - minX <= kNarrowBox) {
    minX -= kNarrowWidening;
    maxX += kNarrowWidening;
  }
  if (maxY - minY <= kNarrowBox) {
    minY -= kNarrowWidening;
    maxY += kNarrowWidening;
  }
  return minX <= q.x && q.x <= maxX && minY <= q.y && q.y <= maxY;
}

// Inserts a path point after the segment's start node at the sample.
void insertPathPoint(OperatorState* state, Layer* layer, int32_t segment, double sx, double sy) {
  Keyframe* start = asKey(lstGetNth(&layer->keyframes, segment));
  if (!start) return;
  PendingChange change;
  if (beginChange(state, &change) != 0) return;
  Keyframe* point = allocKeyRecord();
  if (!point) {
    cancelChange(state, &change);
    return;
  }
  const PreviewHandles& h = state->editor.handles;
  point->kind = kKeyPathPoint;
  point->x = static_cast<int16_t>(evenDown(static_cast<int32_t>((sx - h.handleOriginX) * h.handleScaleX)));
  point->y = static_cast<int16_t>(evenDown(static_cast<int32_t>((sy - h.handleOriginY) * h.handleScaleY)));
  point->segmentType = 1;
  point->easeOut = point->easeIn = 1;
  start->segmentType = 1;
  lstInsert(&layer->keyframes, &start->link, &point->link);
  rebuildLayerPath(state, layer);
  selectNode(state, layer, point);
  commitChange(state, &change, kUpdatePanel);
  showFrameOnSlider(state);
  refreshPreview(state);
}

// The path near the point: the first segment whose box holds it decides.
bool hitPath(OperatorState* state, Layer* layer, FramePoint q) {
  if (!layer->path) return false;
  int32_t number = 1;
  for (ListNode* n = lstFirst(&layer->path->segments); n; n = lstNext(n), ++number) {
    const auto* s = reinterpret_cast<const PathSegment*>(n);
    if (!segmentBoxHolds(s, q)) continue;
    if (s->pointCount <= 0) return false;
    double best = std::numeric_limits<double>::infinity();
    int32_t at = 0;
    for (int32_t i = 0; i < s->pointCount; ++i) {
      const double dx = s->xs[i] - q.x, dy = s->ys[i] - q.y;
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        at = i;
      }
    }
    if (best > kPathReach * kPathReach) return false;
    insertPathPoint(state, layer, number, s->xs[at], s->ys[at]);
    return true;
  }
  return false;
}

}  // namespace

void hitTestPreview(OperatorState* state, EditorLoop* loop, int32_t x, int32_t y) {
  Composition& c = state->composition;
  if (loop->drag.mode == DragMode::pickLayer) {
    pickLayerAt(state, loop, x, y);
    return;
  }
  if (loop->drag.mode != DragMode::none || !c.currentLayer) return;
  const FramePoint p = framePoint(state, x, y);
  const PreviewHandles& h = state->editor.handles;
  if (c.currentKeyframe) {
    DragMode handle = DragMode::none;
    if (inside(h.moveHandleRect, p)) handle = DragMode::moveKey;
    else if (inside(h.sizeHandleRect, p)) handle = DragMode::sizeKey;
    else if (inside(h.rotateHandleRect, p)) handle = DragMode::rotateKey;
    if (handle != DragMode::none) {
      beginDrag(state, loop, handle, 0);
      return;
    }
  }
  FramePoint q = p;
  if (isSet(state->editor.zoomedOut)) {
    q.x += state->previewGeometry.insetX;
    q.y += state->previewGeometry.insetY;
  }
  if (Keyframe* key = markerAt(state, c.currentLayer, q)) {
    selectNode(state, c.currentLayer, key);
    keepKeyInFrame(state);
    showFrameOnSlider(state);
    showViewChange(state, kUpdatePanel | kRefreshPreview);
    return;
  }
  if (hitPath(state, c.currentLayer, q) || state->editor.editorView != kPathView) return;
  Layer* layer = layerAtPoint(state, p);
  if (!layer || layer == c.currentLayer) return;
  selectNode(state, layer, firstKey(layer));
  showViewChange(state, kUpdatePanel | kRefreshPreview);
}
