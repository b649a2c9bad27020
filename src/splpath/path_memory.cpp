// Allocation and release of paths and their parts.
#include <cstdlib>

#include "splpath/path_internal.h"

SplinePath* pathNew() {
  // Zeroed memory leaves the field tables null and their counts 0, so pathFree also works on a
  // path whose tables were never built.
  auto* path = static_cast<SplinePath*>(std::calloc(1, sizeof(SplinePath)));
  if (!path) {
    SPLPATH_ERROR("out of memory for a motion path");
    return nullptr;
  }
  lstInit(&path->nodes);
  lstInit(&path->segments);
  return path;
}

void pathClearSegments(SplinePath* path) {
  while (ListNode* node = lstFirst(&path->segments)) {
    // Unlinking comes first because the loop reads the list head again after the segment is freed.
    lstRemove(&path->segments, node);
    auto* segment = reinterpret_cast<PathSegment*>(node);
    std::free(segment->xs);
    std::free(segment->ys);
    std::free(segment);
  }
}

int32_t pathFree(SplinePath* path) {
  if (!path) {
    SPLPATH_ERROR("no path to free");
    return -1;
  }
  while (ListNode* node = lstFirst(&path->nodes)) {
    lstRemove(&path->nodes, node);
    std::free(node);
  }
  pathClearSegments(path);
  std::free(path->fieldX);
  std::free(path->fieldY);
  std::free(path);
  return 0;
}
