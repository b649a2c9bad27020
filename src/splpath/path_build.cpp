// Building a layer's path nodes from its keys.
#include <cstdlib>

#include "composition.h"
#include "splpath/path_internal.h"

namespace {

// Frames from a timed key to the next timed key further down the list; 0 when none.
int32_t framesToNextKeyOf(const Keyframe* key) {
  if (key->kind != kKeyTimed) return 0;
  for (const ListNode* node = lstNext(&key->link); node; node = lstNext(node)) {
    const auto* next = reinterpret_cast<const Keyframe*>(node);
    if (next->kind == kKeyTimed) return next->frame - key->frame;
  }
  return 0;
}

// Moves the display polyline and the per-field tables from one path to another.
void moveBuiltParts(SplinePath* from, SplinePath* to) {
  to->segments = from->segments;
  lstInit(&from->segments);
  to->fieldX = from->fieldX;
  to->fieldY = from->fieldY;
  to->fieldCount = from->fieldCount;
  to->fieldsWritten = from->fieldsWritten;
  from->fieldX = from->fieldY = nullptr;
  from->fieldCount = from->fieldsWritten = 0;
}

}  // namespace

int32_t buildPathNodes(Layer* layer) {
  if (!layer) {
    SPLPATH_ERROR("no layer to build a path for");
    return -1;
  }
  SplinePath* old = layer->path;
  layer->path = nullptr;
  SplinePath* path = pathNew();
  if (!path) {
    if (old) pathFree(old);
    return -1;
  }
  for (const ListNode* link = lstFirst(&layer->keyframes); link; link = lstNext(link)) {
    const auto* key = reinterpret_cast<const Keyframe*>(link);
    auto* node = static_cast<PathNode*>(std::calloc(1, sizeof(PathNode)));
    if (!node) {
      SPLPATH_ERROR("out of memory for a path node");
      pathFree(path);
      if (old) pathFree(old);
      return -1;
    }
    node->kind = key->kind;
    node->x = key->x;
    node->y = key->y;
    node->segmentType = key->segmentType;
    node->framesToNextKey = framesToNextKeyOf(key);
    node->easeOut = key->easeOut;
    node->easeIn = key->easeIn;
    node->exponent = 0.0;
    lstAddTail(&path->nodes, &node->link);
  }
  if (old) {
    moveBuiltParts(old, path);
    pathFree(old);
  }
  layer->path = path;
  return 0;
}
