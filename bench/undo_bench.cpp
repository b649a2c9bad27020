// Undo snapshots of a large composition: 20 layers of 100 keys each.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "model/layers.h"
#include "model/undo_history.h"
#include "montavo3.h"

// The operator state the benchmarks hand to the module, as its entry point would.
OperatorState benchState;

namespace {

void buildComposition() {
  resetOperatorState(&benchState);
  Composition& c = benchState.composition;
  c.frameWidth = 1920;
  c.frameHeight = 1080;
  c.frameAspect = 1000;
  c.effectFrames = 250;
  for (int l = 0; l < 20; ++l) {
    Layer* layer = newLayer(benchState.composition, kSourceClip, u"Clip");
    for (int k = 0; k < 100; ++k) {
      Keyframe* key = newKeyframe(benchState.composition, layer);
      key->frame = k * 2;
      key->x = static_cast<int16_t>(100 + 15 * k);
      key->y = static_cast<int16_t>(200 + 300 * (k % 2));
      lstAddTail(&layer->keyframes, &key->link);
    }
    layer->endFrame = 198;
    lstAddTail(&c.layers, &layer->link);
  }
  c.currentLayer = reinterpret_cast<Layer*>(lstFirst(&c.layers));
  c.currentKeyframe = reinterpret_cast<Keyframe*>(lstFirst(&c.currentLayer->keyframes));
}

int64_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// Heap that a full history of this composition holds, as the allocator counts it.
double fullHistoryBytes() {
  clearUndoHistories(&benchState);
  const int64_t before = heapInUse();
  for (int i = 0; i < kUndoDepth; ++i) pushUndo(&benchState);
  const int64_t bytes = heapInUse() - before;
  clearUndoHistories(&benchState);
  return static_cast<double>(bytes);
}

// Once the history is full every push also frees the oldest snapshot.
void BM_PushUndo(benchmark::State& state) {
  buildComposition();
  for (auto _ : state) pushUndo(&benchState);
  state.counters["historyBytes"] = fullHistoryBytes();
  resetOperatorState(&benchState);
}
BENCHMARK(BM_PushUndo)->Unit(benchmark::kMicrosecond);

// Restoring copies every layer and key back and rebuilds every path.
void BM_RestoreUndo(benchmark::State& state) {
  buildComposition();
  for (auto _ : state) {
    state.PauseTiming();
    pushUndo(&benchState);
    state.ResumeTiming();
    restoreUndo(&benchState);
  }
  state.counters["historyBytes"] = fullHistoryBytes();
  resetOperatorState(&benchState);
}
BENCHMARK(BM_RestoreUndo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
