/*
 * Rebuilds layer paths in a fixed order: nodes first, then segments for the preview geometry, then
 * the per-field tables sized by the layer's frame count. A failure in the nodes ends the work for
 * that layer before the later steps.
 */
#include "model/layer_paths.h"

#include <limits>

#include "geometry/preview_geometry.h"
#include "host/ug.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

// Frames of the layer's time range, clamped to what a field table can hold.
int32_t layerFrames(const Layer* layer) {
  // Both ends count, so 10 to 19 is 10 frames; the 64-bit sum keeps extreme ranges from
  // overflowing before the clamps.
  int64_t frames = static_cast<int64_t>(layer->endFrame) - layer->startFrame + 1;
  if (frames > std::numeric_limits<int32_t>::max()) frames = std::numeric_limits<int32_t>::max();
  if (frames < 0) frames = 0;
  return static_cast<int32_t>(frames);
}

int32_t rebuildWithGeometry(Layer* layer, FrameSize frame, const PreviewGeometry& geometry) {
  const int32_t built = buildPathNodes(layer);
  if (built != 0) return built;
  pathBuildSegments(layer->path, frame, geometry);
  const int32_t frames = layerFrames(layer);
  // The field tables are the slow part; a range without fields has nothing to wait for.
  if (frames <= 0) return pathBuildFieldTables(layer->path, frames, frame);
  ugBusyPointer();
  // The result is held until the pointer is restored, so a failed build does not leave the busy
  // pointer showing.
  const int32_t result = pathBuildFieldTables(layer->path, frames, frame);
  ugStandardPointer();
  return result;
}

}  // namespace

int32_t rebuildLayerPath(OperatorState* state, Layer* layer) {
  const PreviewGeometry* geometry = computePreviewGeometry(state);
  if (!layer) {
    MO3_LOG(kLogError, "splpath", "no layer to rebuild the path of");
    return -1;
  }
  return rebuildWithGeometry(layer, compositionFrame(state->composition), *geometry);
}

void rebuildAllPaths(OperatorState* state) {
  // Copied once before the loop, so every layer is built with the same geometry.
  const PreviewGeometry geometry = *computePreviewGeometry(state);
  for (ListNode* link = lstFirst(&state->composition.layers); link; link = lstNext(link))
    rebuildWithGeometry(reinterpret_cast<Layer*>(link), compositionFrame(state->composition),
                        geometry);
}
