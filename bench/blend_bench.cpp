// Speed of drawing one turned layer onto a frame: a 680 x 400 colour picture turned
// by 45 degrees (about 764 x 764, transparent corners, a bilinear rim) at 80 %
// opacity blended over a 1920 x 1080 frame, and that opacity applied to it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/session.h"
#include "output_check.h"
#include "geometry/rotate.h"
#include "render/alpha_blit.h"
#include "render/layer_opacity.h"

namespace {

constexpr int32_t kOpacity = 204;
// Checksums of the frame after one blend and of the faded layer.
constexpr uint64_t kBlendedFrame = 0xe2c327ab14706230;
constexpr uint64_t kFadedLayer = 0x6a5e324e14df7fd8;

// Opaque colour that changes along and across rows, turned as the compositor turns it.
Image* turnedLayer() {
  Image* flat = opAllocImage(680, 400, kImageYUVA, 0);
  auto* words = static_cast<uint32_t*>(flat->data);
  for (int32_t i = 0; i < 680 * 400; ++i)
    words[i] = (static_cast<uint32_t>(i * 37 + i / 681) * 0x01030500u) | 0xFF;
  Image* turned = rotateImage(flat, 340.0, 200.0, 45.0);
  opFreeImage(flat);
  return turned;
}

size_t bytesOf(const Image* picture) { return static_cast<size_t>(picture->width) * picture->height * 4; }

void BM_BlendTurnedLayer(benchmark::State& state) {
  hostResetSession();
  Image* layer = turnedLayer();
  applyOpacity(layer, kOpacity);
  Image* frame = opAllocImage(1920, 1080, kImageYUVA, 0);
  std::memset(frame->data, 0x60, bytesOf(frame));
  const int32_t x = (1920 - layer->width) / 2, y = (1080 - layer->height) / 2;
  if (alphaBlit(layer, frame, x, y) == 0) outputIsReference(state, frame, kBlendedFrame);
  else state.SkipWithError("blend failed");
  for (auto _ : state) {
    if (alphaBlit(layer, frame, x, y) != 0) state.SkipWithError("blend failed");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * layer->width * layer->height);
  opFreeImage(frame);
  opFreeImage(layer);
}
BENCHMARK(BM_BlendTurnedLayer)->Unit(benchmark::kMicrosecond);

// Each pass fades a fresh copy: fading in place again and again would empty the alpha.
void BM_ApplyOpacityToTurnedLayer(benchmark::State& state) {
  hostResetSession();
  Image* pristine = turnedLayer();
  Image* layer = turnedLayer();
  applyOpacity(layer, kOpacity);
  outputIsReference(state, layer, kFadedLayer);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(layer->data, pristine->data, bytesOf(layer));
    state.ResumeTiming();
    applyOpacity(layer, kOpacity);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * layer->width * layer->height);
  opFreeImage(layer);
  opFreeImage(pristine);
}
BENCHMARK(BM_ApplyOpacityToTurnedLayer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
