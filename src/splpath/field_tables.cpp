// Per-field positions of a path (pathBuildFieldTables).
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "composition.h"
#include "splpath/path_internal.h"

namespace {

// Where the positions go: entries at and beyond `limit` are not stored (a key list whose
// times run past the layer's range cannot write outside the tables).
struct FieldWriter {
  double* xs;
  double* ys;
  int64_t w;
  int64_t limit;

  bool full() const { return w >= limit; }
  void put(PathPoint p) {
    if (w < limit) {
      xs[w] = p.x;
      ys[w] = p.y;
    }
    ++w;
  }
};

// The curve with constant speed from timed key `key` through `pathPoints` path points to
// the timed key `key2`: N positions, eased out of `key` and into `key2`.
void writeCurve(const PathNode* key, int32_t pathPoints, const PathNode* key2, int64_t count,
                FieldWriter* out) {
  // 2. Arc length on the 1000-step polyline.
  const double length = curveLength(key, pathPoints);

  // 3. Ease: phases as on a straight line, without the retry.
  const double n = static_cast<double>(count);
  const double f = length / n;
  const double r = n / 500.0;
  const double a = easeAcceleration(key->easeOut, f, r);
  const double g = easeAcceleration(key2->easeIn, f, r);
  const int64_t vi = std::max(0, truncToInt(easePhase(n, length, a)));
  const int64_t ui = std::max(0, truncToInt(easePhase(n, length, g)));
  const int64_t m = count - ui - vi;

  // 5. Each distance becomes a position on the 10000-step polyline. The distances only
  // grow, so one walk goes forward through them all; should one ever be smaller than the
  // one before, the walk starts again from the curve's start, as the plain per-field walk does.
  const PathPoint end{key2->x, key2->y};
  CurveWalk walk;
  walkStart(&walk, key, pathPoints, kLookupSteps);
  double previous = -std::numeric_limits<double>::infinity();
  auto place = [&](double distance) {
    if (!(distance >= previous)) walkStart(&walk, key, pathPoints, kLookupSteps);
    previous = distance;
    out->put(walkToDistance(&walk, distance) ? walk.point : end);
  };

  // 4. Distances, one per field, in order.
  for (int64_t j = 0; j < vi && !out->full(); ++j) {
    const double jj = static_cast<double>(j) * static_cast<double>(j);
    place(jj * a / 2.0);
  }
  if (m != 0) {
    const double vv = static_cast<double>(vi) * static_cast<double>(vi);
    const double d0 = vi == 0 ? 0.0 : vv * a / 2.0;
    const double uu = static_cast<double>(ui - 1) * static_cast<double>(ui - 1);
    const double tail = ui == 0 ? 0.0 : uu * g / 2.0;
    const double step = (length - d0 - tail) / static_cast<double>(m);
    double d = d0;
    for (int64_t i = 0; i < m && !out->full(); ++i) {
      place(d);
      d += step;
    }
  }
  for (int64_t j = ui - 1; j >= 0 && !out->full(); --j) {
    const double jj = static_cast<double>(j) * static_cast<double>(j);
    place(length - jj * g / 2.0);
  }
}

}  // namespace

int32_t pathBuildFieldTables(SplinePath* path, int32_t frames, FrameSize frame) {
  if (frames <= 0) {
    SPLPATH_ERROR("the layer's time range holds no fields (%d frames)", frames);
    return -1;
  }
  if (pathValidate(path, frame) != 0) return -1;

  const int64_t entries = 2 * static_cast<int64_t>(frames);
  if (entries > std::numeric_limits<int32_t>::max()) {
    SPLPATH_ERROR("too many fields for a motion path (%d frames)", frames);
    return -1;
  }
  auto* xs = static_cast<double*>(std::calloc(static_cast<size_t>(entries), sizeof(double)));
  auto* ys = static_cast<double*>(std::calloc(static_cast<size_t>(entries), sizeof(double)));
  if (!xs || !ys) {
    std::free(xs);
    std::free(ys);
    SPLPATH_ERROR("out of memory for the positions of %d frames", frames);
    return -1;
  }

  FieldWriter out{xs, ys, 0, entries};
  const bool twoNodes = lstCount(&path->nodes) == 2;
  const PathNode* node = firstNode(path);
  while (node) {
    const PathNode* next = nextNode(node);
    if (!next) {
      // The last timed key: its own position in both fields of its frame.
      out.put({node->x, node->y});
      out.put({node->x, node->y});
      break;
    }
    if (node->framesToNextKey <= 0) {  // a path point
      node = next;
      continue;
    }
    const int64_t count = 2 * static_cast<int64_t>(node->framesToNextKey);
    if (node->segmentType == 2 || twoNodes) {
      if (!out.full())
        easedLineLimited(count, node->easeOut, next->easeIn, {node->x, node->y},
                         {next->x, next->y}, xs + out.w, ys + out.w, out.limit - out.w);
      out.w += count;
      node = next;
      continue;
    }
    int32_t pathPoints = 0;
    const PathNode* key2 = next;
    while (key2->kind != kKeyTimed && nextNode(key2)) {
      key2 = nextNode(key2);
      ++pathPoints;
    }
    writeCurve(node, pathPoints, key2, count, &out);
    node = key2;
  }

  std::free(path->fieldX);
  std::free(path->fieldY);
  path->fieldX = xs;
  path->fieldY = ys;
  path->fieldCount = static_cast<int32_t>(entries);
  path->fieldsWritten = static_cast<int32_t>(std::min(out.w, entries));
  return 0;
}
