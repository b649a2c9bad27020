// Speed of turning one picture of the sizes a 4-PiP layer brings: its 640 x 360
// opaque colour picture, and the roughly 700 x 420 shadow-strength mask of its look
// (8-bit), at angles the layers pass through, 90 included. The 16-bit kind turns the
// same way as masks and runs once for comparison. The ...ByKernel cases turn the rows
// alone at 45 degrees with each kernel: 0 portable, 1 AVX2, 2 AVX-512.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/session.h"
#include "geometry/rotate.h"

namespace {

// Values that change along and across rows, so neighbouring samples differ.
Image* patternPicture(int32_t width, int32_t height, int32_t type) {
  Image* picture = opAllocImage(width, height, type, 0);
  for (int32_t i = 0; i < width * height; ++i) {
    const auto v = static_cast<uint32_t>(i * 37 + i / (width + 1));
    if (type == kImageYUVA) static_cast<uint32_t*>(picture->data)[i] = (v * 0x01030500u) | 0xFF;
    else if (type == kImageMask) static_cast<uint8_t*>(picture->data)[i] = static_cast<uint8_t>(v);
    else static_cast<uint16_t*>(picture->data)[i] = static_cast<uint16_t>(v * 251);
  }
  return picture;
}

void turnBench(benchmark::State& state, int32_t width, int32_t height, int32_t type) {
  hostResetSession();
  Image* picture = patternPicture(width, height, type);
  const auto angle = static_cast<double>(state.range(0));
  for (auto _ : state) {
    Image* turned = rotateImage(picture, 0.5 * width, 0.5 * height, angle);
    if (!turned) {
      state.SkipWithError("turning failed");
      break;
    }
    benchmark::DoNotOptimize(turned->data);
    opFreeImage(turned);
  }
  state.SetItemsProcessed(state.iterations() * width * height);
  opFreeImage(picture);
}

// The rows of a 45-degree turn into one result picture, again and again.
void rowsBench(benchmark::State& state, int32_t width, int32_t height, int32_t type) {
  const auto kernel = static_cast<RotateKernel>(state.range(0));
  if (kernel > fastestRotateKernel()) {
    state.SkipWithError("the processor lacks this kernel");
    return;
  }
  hostResetSession();
  Image* picture = patternPicture(width, height, type);
  Image* turned = rotateImage(picture, 0.5 * width, 0.5 * height, 45.0);
  const double theta = rotationRadians(45.0);
  const RotationMap map{std::cos(theta), std::sin(theta), picture->pixelAspect / 1000.0,
                        turned->pixelAspect / 1000.0, 0.5 * width, 0.5 * height,
                        (turned->width - width) / 2, (turned->height - height) / 2};
  const RowRange rows{0, turned->height};
  for (auto _ : state) {
    if (type == kImageYUVA) rotateWordRows(yuvaView(picture), yuvaView(turned), map, rows, kernel);
    else rotateNearestRows(maskView(picture), maskView(turned), map, rows, kernel);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * width * height);
  opFreeImage(turned);
  opFreeImage(picture);
}

void BM_RotateOpaqueLayer(benchmark::State& state) { turnBench(state, 640, 360, kImageYUVA); }
BENCHMARK(BM_RotateOpaqueLayer)->Arg(10)->Arg(45)->Arg(80)->Arg(90)->Unit(benchmark::kMicrosecond);

void BM_RotateShadowMask(benchmark::State& state) { turnBench(state, 702, 422, kImageMask); }
BENCHMARK(BM_RotateShadowMask)->Arg(10)->Arg(45)->Arg(80)->Arg(90)->Unit(benchmark::kMicrosecond);

void BM_Rotate16Bit(benchmark::State& state) { turnBench(state, 702, 422, kImageWord); }
BENCHMARK(BM_Rotate16Bit)->Arg(45)->Unit(benchmark::kMicrosecond);

void BM_OpaqueLayerRowsByKernel(benchmark::State& state) { rowsBench(state, 640, 360, kImageYUVA); }
BENCHMARK(BM_OpaqueLayerRowsByKernel)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_ShadowMaskRowsByKernel(benchmark::State& state) { rowsBench(state, 702, 422, kImageMask); }
BENCHMARK(BM_ShadowMaskRowsByKernel)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
