// Speed of a layer's look on a 640 x 360 picture: the box blur at growing radii,
// whose time must stay flat, and the whole look chain of one layer (5 % colour
// border, soft edge 10, shadow at distance 10 with blur 8).
#include <benchmark/benchmark.h>

#include <cstring>

#include "host/gx.h"
#include "host/ug.h"
#include "look/look.h"
#include "montavo3.h"
#include "output_check.h"
#include "support/disc_brush.h"

// The operator state the benchmarks hand to the module, as its entry point would.
OperatorState benchState;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Checksums of one blurred picture at radii 1, 8 and 50, by benchmark.
constexpr uint64_t kBlurredMask[] = {0x93b53251f569c466, 0x7bffa714705561b5, 0x001a900dfe94e20a};
constexpr uint64_t kBlurredShadow[] = {0x9a283a822cccd219, 0xa28ec489727b6ee8, 0x83cef1a1de7e8efe};
constexpr uint64_t kBlurredThreeChannels[] = {0x3e0fe6b9cb871096, 0xdad6b78399276c79, 0x22c481544fd5af34};
// Checksums of the look chain's masked picture and of its shadow.
constexpr uint64_t kLookMasked = 0x5ec723ebc2d978b8;
constexpr uint64_t kLookShadow = 0x91fb1e1025a341e5;

uint64_t radiusReference(const uint64_t (&references)[3], int64_t radius) {
  return references[radius == 1 ? 0 : radius == 8 ? 1 : 2];
}

// Bytes that change across the picture, so that no window sum is trivially constant.
Image* patternPicture(int32_t type) {
  Image* picture = opAllocImage(kWidth, kHeight, type, 0);
  auto* bytes = static_cast<uint8_t*>(picture->data);
  const int count = picture->lineStride * kHeight;
  for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + i / 641);
  return picture;
}

// Each pass blurs a fresh copy: blurring in place again and again would flatten the
// picture, and flat channels are skipped.
void blurBench(benchmark::State& state, const Image* pristine, int32_t channels,
               const uint64_t (&references)[3]) {
  Image* picture = opCloneImage(pristine, 0);
  const size_t bytes = static_cast<size_t>(pristine->lineStride) * kHeight;
  const auto radius = static_cast<int32_t>(state.range(0));
  if (boxBlur(picture, channels, radius) == 0) outputIsReference(state, picture, radiusReference(references, radius));
  else state.SkipWithError("blur failed");
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(picture->data, pristine->data, bytes);
    state.ResumeTiming();
    if (boxBlur(picture, channels, radius) != 0) state.SkipWithError("blur failed");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  opFreeImage(picture);
}

// The soft edge's blur: one 8-bit channel.
void BM_BoxBlurMask(benchmark::State& state) {
  Image* mask = patternPicture(kImageMask);
  blurBench(state, mask, 1, kBlurredMask);
  opFreeImage(mask);
}
BENCHMARK(BM_BoxBlurMask)->Arg(1)->Arg(8)->Arg(50)->Unit(benchmark::kMicrosecond);

// The shadow's blur: alpha, V and U of a shadow picture, one colour with a patterned alpha.
void BM_BoxBlurShadow(benchmark::State& state) {
  Image* shadow = patternPicture(kImageYUVA);
  auto* words = static_cast<uint32_t*>(shadow->data);
  const uint32_t colour = ugRGB2YUV(0x000000FF);
  for (int i = 0; i < kWidth * kHeight; ++i) words[i] = withAlpha(colour, words[i]);
  blurBench(state, shadow, 3, kBlurredShadow);
  opFreeImage(shadow);
}
BENCHMARK(BM_BoxBlurShadow)->Arg(1)->Arg(8)->Arg(50)->Unit(benchmark::kMicrosecond);

// Every channel of the shadow's blur different across the picture: the costliest case.
void BM_BoxBlurThreeChannels(benchmark::State& state) {
  Image* picture = patternPicture(kImageYUVA);
  blurBench(state, picture, 3, kBlurredThreeChannels);
  opFreeImage(picture);
}
BENCHMARK(BM_BoxBlurThreeChannels)->Arg(1)->Arg(8)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_LookChain(benchmark::State& state) {
  benchState.render.borderBrush = discBrush(64);
  Layer layer{};
  layer.borderOn = 1;
  layer.borderType = 2;
  layer.borderColour = ugRGB2YUV(0xE0C040FF);
  layer.borderWidth = 5;
  layer.softEdge = 10;
  layer.shadowOn = 1;
  layer.shadowColour = ugRGB2YUV(0x000000A0);
  layer.shadowDirection = 4;
  layer.shadowDistance = 10;
  layer.shadowBlur = 8;
  Image* source = opAllocImage(kWidth, kHeight, kImageYUVA, 0);
  gxSetImage(source, ugRGB2YUV(0x3070B0FF), 0);
  // One pass of the chain over the picture, which it takes; when `check`, its masked
  // picture and its shadow are compared with their references.
  auto pass = [&](Image* picture, bool check) {
    const BorderedPicture bordered =
        addBorder(picture, shapeMask(picture, &layer), &layer, benchState.render.borderBrush);
    const int32_t s = softEdgeLimit(&layer, bordered.picture->width, bordered.picture->height);
    Image* shrunk = nullptr;
    Image* mask = softenMask(bordered.shape, s, &shrunk);
    if (mask != bordered.shape) opFreeImage(bordered.shape);
    Image* masked = applyMask(bordered.picture, mask);
    Image* strengths = shadowMask(&layer, masked, bordered.ring, shrunk, shadowStrength(&layer, 255));
    benchmark::DoNotOptimize(shadowOffset(&layer, 1.0, 1.0));
    Image* shadow = blurShadow(colouriseShadow(strengths, layer.shadowColour), shadowBlurRadius(&layer),
                               layer.shadowColour);
    benchmark::DoNotOptimize(shadow->data);
    if (check && outputIsReference(state, masked, kLookMasked)) outputIsReference(state, shadow, kLookShadow);
    for (Image* p : {mask, shrunk, masked, strengths, shadow, bordered.ring}) opFreeImage(p);
  };
  pass(opCloneImage(source, 0), true);
  for (auto _ : state) {
    state.PauseTiming();
    Image* picture = opCloneImage(source, 0);
    state.ResumeTiming();
    pass(picture, false);
  }
  opFreeImage(source);
  opFreeImage(benchState.render.borderBrush);
  benchState.render.borderBrush = nullptr;
}
BENCHMARK(BM_LookChain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
