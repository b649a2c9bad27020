// rebuildLayerPath on a layer of 1500 frames (3000 fields): the forward arc-length walk
// of src/splpath against the plain per-field walk (tests/support/path_oracle.h),
// on the same layer, side by side.
//
//   two keys:  one timed key to another through 6 path points (7 curve pieces)
//   four keys: 4 timed keys with 2 path points between each pair (9 curve pieces)
//
// The per-field rebuild is buildPathNodes and pathBuildSegments as in rebuildLayerPath,
// then the oracle's tables. Before timing, both are checked to give the same positions.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/session.h"
#include "geometry/preview_geometry.h"
#include "model/layer_paths.h"
#include "model/layers.h"
#include "montavo3.h"
#include "splpath.h"
#include "support/path_oracle.h"

// The operator state the benchmarks hand to the module, as its entry point would.
OperatorState benchState;

namespace {

constexpr int32_t kFrames = 1500;

struct KeyAt {
  int32_t kind;
  int16_t x, y;
  int32_t frame;
  int32_t easeOut, easeIn;
};

Layer* makeBenchLayer(const std::vector<KeyAt>& keys) {
  Layer* layer = newLayer(benchState.composition, kSourceColour, nullptr);
  layer->startFrame = 0;
  layer->endFrame = kFrames - 1;
  for (const KeyAt& k : keys) {
    Keyframe* key = newKeyframe(benchState.composition, layer);
    key->kind = k.kind;
    key->x = k.x;
    key->y = k.y;
    key->frame = k.frame;
    key->easeOut = k.easeOut;
    key->easeIn = k.easeIn;
    lstAddTail(&layer->keyframes, &key->link);
  }
  return layer;
}

Layer* twoKeyLayer() {
  return makeBenchLayer({{kKeyTimed, 200, 900, 0, 2, 1},
                         {kKeyPathPoint, 450, 150, 0, 1, 1},
                         {kKeyPathPoint, 800, 700, 0, 1, 1},
                         {kKeyPathPoint, 1000, 120, 0, 1, 1},
                         {kKeyPathPoint, 1300, 950, 0, 1, 1},
                         {kKeyPathPoint, 1600, 300, 0, 1, 1},
                         {kKeyPathPoint, 1800, 800, 0, 1, 1},
                         {kKeyTimed, 1700, 200, kFrames - 1, 1, 3}});
}

Layer* fourKeyLayer() {
  return makeBenchLayer({{kKeyTimed, 200, 900, 0, 2, 1},
                         {kKeyPathPoint, 450, 150, 0, 1, 1},
                         {kKeyPathPoint, 800, 700, 0, 1, 1},
                         {kKeyTimed, 1000, 120, 500, 3, 2},
                         {kKeyPathPoint, 1300, 950, 0, 1, 1},
                         {kKeyPathPoint, 1600, 300, 0, 1, 1},
                         {kKeyTimed, 1800, 800, 1000, 1, 1},
                         {kKeyPathPoint, 1500, 1000, 0, 1, 1},
                         {kKeyPathPoint, 900, 600, 0, 1, 1},
                         {kKeyTimed, 1700, 200, kFrames - 1, 1, 4}});
}

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  hostResetSession();
  benchState.composition.frameWidth = 1920;
  benchState.composition.frameHeight = 1080;
  benchState.composition.frameAspect = 1000;
  benchState.composition.effectFrames = kFrames;
}

// The rebuild with the plain per-field walk for the tables.
int32_t rebuildPerField(Layer* layer, std::vector<double>* xs, std::vector<double>* ys) {
  const PreviewGeometry* g = computePreviewGeometry(&benchState);
  if (buildPathNodes(layer) != 0) return -1;
  const FrameSize frame{benchState.composition.frameWidth, benchState.composition.frameHeight};
  pathBuildSegments(layer->path, frame, *g);
  return oracle::buildFieldTables(layer->path, layer->endFrame - layer->startFrame + 1, frame, xs,
                                  ys);
}

// Both rebuilds must give the same positions before either is timed.
bool sameResult(Layer* layer) {
  std::vector<double> xs, ys;
  if (rebuildPerField(layer, &xs, &ys) != 0 || rebuildLayerPath(&benchState, layer) != 0)
    return false;
  const SplinePath* path = layer->path;
  if (path->fieldCount != static_cast<int32_t>(xs.size())) return false;
  for (int32_t i = 0; i < path->fieldCount; ++i)
    if (std::bit_cast<uint64_t>(path->fieldX[i]) != std::bit_cast<uint64_t>(xs[i]) ||
        std::bit_cast<uint64_t>(path->fieldY[i]) != std::bit_cast<uint64_t>(ys[i]))
      return false;
  return true;
}

void rebuild(benchmark::State& state, Layer* (*make)(), bool forward) {
  setUp();
  Layer* layer = make();
  if (!sameResult(layer)) {
    state.SkipWithError("the forward walk and the per-field walk differ");
    freeLayer(layer);
    return;
  }
  std::vector<double> xs, ys;
  for (auto _ : state) {
    const int32_t result =
        forward ? rebuildLayerPath(&benchState, layer) : rebuildPerField(layer, &xs, &ys);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  state.counters["fields"] = 2.0 * (layer->endFrame - layer->startFrame + 1);
  state.counters["pieces"] = lstCount(&layer->keyframes) - 1;
  freeLayer(layer);
}

void BM_Rebuild_TwoKeys_Forward(benchmark::State& state) { rebuild(state, twoKeyLayer, true); }
void BM_Rebuild_TwoKeys_PerField(benchmark::State& state) { rebuild(state, twoKeyLayer, false); }
void BM_Rebuild_FourKeys_Forward(benchmark::State& state) { rebuild(state, fourKeyLayer, true); }
void BM_Rebuild_FourKeys_PerField(benchmark::State& state) { rebuild(state, fourKeyLayer, false); }

BENCHMARK(BM_Rebuild_TwoKeys_Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rebuild_TwoKeys_PerField)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Rebuild_FourKeys_Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rebuild_FourKeys_PerField)->Unit(benchmark::kMillisecond)->Iterations(2);

// The console report, then one line per layer: both times and their ratio.
class SideBySide : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred) millis_[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* layer : {"TwoKeys", "FourKeys"}) {
      const std::string forward = std::string("BM_Rebuild_") + layer + "_Forward";
      const std::string perField = std::string("BM_Rebuild_") + layer + "_PerField";
      if (!millis_.count(forward) || !millis_.count(perField)) continue;
      std::printf("%-8s forward walk %8.3f ms  per-field walk %9.1f ms  ratio %6.0fx\n", layer,
                  millis_[forward], millis_[perField], millis_[perField] / millis_[forward]);
    }
  }

 private:
  std::map<std::string, double> millis_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Our own display reporter does not see the colour flags: colour on a terminal only.
  SideBySide reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                            : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
