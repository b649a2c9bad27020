// The frame at which a path point lies (pathPointFrame).
#include <cmath>

#include "composition.h"
#include "splpath/path_internal.h"

namespace {

const Keyframe* timedKeyBefore(const Keyframe* key) {
  for (const ListNode* node = lstPrev(&key->link); node; node = lstPrev(node))
    if (reinterpret_cast<const Keyframe*>(node)->kind == kKeyTimed)
      return reinterpret_cast<const Keyframe*>(node);
  return nullptr;
}

const Keyframe* timedKeyAfter(const Keyframe* key) {
  for (const ListNode* node = lstNext(&key->link); node; node = lstNext(node))
    if (reinterpret_cast<const Keyframe*>(node)->kind == kKeyTimed)
      return reinterpret_cast<const Keyframe*>(node);
  return nullptr;
}

}  // namespace

// Searches the stored field positions between the neighbouring timed keys for the one nearest to
// the path point, and turns its index back into a frame.
int32_t pathPointFrame(const Layer* layer, const Keyframe* key) {
  if (!layer || !key) {
    SPLPATH_ERROR("no layer or key for a path-point frame");
    return 0;
  }
  if (key->kind == kKeyTimed) return key->frame;
  const Keyframe* earlier = timedKeyBefore(key);
  const Keyframe* later = timedKeyAfter(key);
  if (!earlier) return layer->startFrame;
  const SplinePath* path = layer->path;
  if (!later || !path || !path->fieldX || !path->fieldY) return earlier->frame;

  // Indices of the written positions between the two keys, both included.
  int64_t from = 2 * (static_cast<int64_t>(earlier->frame) - layer->startFrame);
  // Two fields per frame: with a start frame of 10 and keys at 12 and 15, the search covers
  // indices 4 to 10.
  int64_t to = 2 * (static_cast<int64_t>(later->frame) - layer->startFrame);
  if (from < 0) from = 0;
  // With no positions written this gives -1, and the next check returns the earlier key's frame.
  if (to > static_cast<int64_t>(path->fieldsWritten) - 1) to = path->fieldsWritten - 1;
  if (from > to) return earlier->frame;

  const double x = key->x;
  const double y = key->y;
  double best = 500000.0;
  int64_t bestIndex = from;
  for (int64_t i = from; i <= to; ++i) {
    const double dx = path->fieldX[i] - x;
    const double dy = path->fieldY[i] - y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The strict comparison keeps the earliest of equally near fields, and a NaN distance never
    // wins.
    if (distance < best) {
      best = distance;
      bestIndex = i;
    }
  }
  // Both fields of a frame give the same result: from start frame 10, indices 6 and 7 become 13.
  return static_cast<int32_t>(layer->startFrame + bestIndex / 2);
}
