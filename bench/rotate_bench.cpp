// Speed of turning one picture of the sizes a 4-PiP layer brings: its 640 x 360
// opaque colour picture, and the roughly 700 x 420 shadow-strength mask of its look
// (8-bit), at angles the layers pass through, 90 included. The 16-bit kind turns the
// same way as masks and runs once for comparison. The ...ByKernel cases turn the rows
// alone at 45 degrees with each kernel: 0 portable, 1 AVX2, 2 AVX-512.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "core/session.h"
#include "geometry/rotate.h"
#include "output_check.h"

namespace {

// Checksums of the turned pictures, by kind and angle.
struct Reference {
  int32_t type;
  int32_t angle;
  uint64_t checksum;
};
constexpr Reference kReferences[] = {
    {kImageYUVA, 10, 0xd6b05a2b211caefd}, {kImageYUVA, 45, 0x14e658b4e36b1e4d},
    {kImageYUVA, 80, 0xe9d0183ab1b978b2}, {kImageYUVA, 90, 0x479c75d1e346815c},
    {kImageMask, 10, 0xf2212ae0f19683b7}, {kImageMask, 45, 0x04a4865c1c36c4a7},
    {kImageMask, 80, 0x0e15a65854eac05d}, {kImageMask, 90, 0x42e7f4004b5ac043},
    {kImageWord, 45, 0x623c5b20511bfb9b},
};

uint64_t referenceOf(int32_t type, int32_t angle) {
  for (const Reference& r : kReferences)
    if (r.type == type && r.angle == angle) return r.checksum;
  return 0;
}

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
  Image* checked = rotateImage(picture, 0.5 * width, 0.5 * height, angle);
  outputIsReference(state, checked, referenceOf(type, static_cast<int32_t>(state.range(0))));
  opFreeImage(checked);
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
  auto turnRows = [&] {
    if (type == kImageYUVA) rotateWordRows(yuvaView(picture), yuvaView(turned), map, rows, kernel);
    else rotateNearestRows(maskView(picture), maskView(turned), map, rows, kernel);
  };
  std::memset(turned->data, 0, static_cast<size_t>(turned->lineStride) * turned->height);
  turnRows();
  outputIsReference(state, turned, referenceOf(type, 45));
  for (auto _ : state) {
    turnRows();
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
