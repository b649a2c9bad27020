// Whether a node list can be turned into a path.
#include "composition.h"
#include "splpath/path_internal.h"

// Returns the first broken rule as a string literal, which the caller must not free.
const char* pathProblem(const SplinePath* path, FrameSize frame) {
  if (!path) return "no path";
  const PathNode* first = firstNode(path);
  const auto* last = reinterpret_cast<const PathNode*>(lstLast(&path->nodes));
  if (!first || !last) return "the path has no nodes";
  if (first->kind != kKeyTimed) return "the first node is not a timed key";
  // With a timed key at the end, the search for a curve's closing key in pathBuildFieldTables
  // finds one.
  if (last->kind != kKeyTimed) return "the last node is not a timed key";
  const double width = frame.width;
  const double height = frame.height;
  // For a width of 640, x may run from -640 to 1279.
  for (const PathNode* node = first; node; node = nextNode(node)) {
    // Negated comparisons, so that a NaN position counts as outside.
    if (!(node->x >= -width && node->x <= 2.0 * width - 1.0) ||
        !(node->y >= -height && node->y <= 2.0 * height - 1.0))
      return "a node lies outside the allowed area";
    const PathNode* next = nextNode(node);
    // pathBuildFieldTables spends all fields up to the next timed key on the line to the very next
    // node, so a path point there would be taken for that key.
    if (node->kind == kKeyTimed && node->segmentType == 2 && next && next->kind == kKeyPathPoint)
      return "a straight line runs into a path point";
  }
  return nullptr;
}

int32_t pathValidate(const SplinePath* path, FrameSize frame) {
  if (const char* problem = pathProblem(path, frame)) {
    SPLPATH_ERROR("unusable motion path: %s", problem);
    return -1;
  }
  return 0;
}
