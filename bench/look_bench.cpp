// Speed of a layer's look on a 640 x 360 picture: the box blur at growing radii,
// whose time must stay flat, and the whole look chain of one layer (5 % colour
// border, soft edge 10, shadow at distance 10 with blur 8).
#include <benchmark/benchmark.h>

#include <cstring>

#include "support/disc_brush.h"
#include "host/gx.h"
#include "host/ug.h"
#include "look/look.h"
#include "render/render_state.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;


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
void blurBench(benchmark::State& state, const Image* pristine, int32_t channels) {
  Image* picture = opCloneImage(pristine, 0);
  const size_t bytes = static_cast<size_t>(pristine->lineStride) * kHeight;
  const auto radius = static_cast<int32_t>(state.range(0));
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
  blurBench(state, mask, 1);
  opFreeImage(mask);
}
BENCHMARK(BM_BoxBlurMask)->Arg(1)->Arg(8)->Arg(50)->Unit(benchmark::kMicrosecond);

// The shadow's blur: alpha, V and U of a shadow picture, one colour with a patterned alpha.
void BM_BoxBlurShadow(benchmark::State& state) {
  Image* shadow = patternPicture(kImageYUVA);
  auto* words = static_cast<uint32_t*>(shadow->data);
  const uint32_t colour = ugRGB2YUV(0x000000FF);
  for (int i = 0; i < kWidth * kHeight; ++i) words[i] = withAlpha(colour, words[i]);
  blurBench(state, shadow, 3);
  opFreeImage(shadow);
}
BENCHMARK(BM_BoxBlurShadow)->Arg(1)->Arg(8)->Arg(50)->Unit(benchmark::kMicrosecond);

// Every channel of the shadow's blur different across the picture: the costliest case.
void BM_BoxBlurThreeChannels(benchmark::State& state) {
  Image* picture = patternPicture(kImageYUVA);
  blurBench(state, picture, 3);
  opFreeImage(picture);
}
BENCHMARK(BM_BoxBlurThreeChannels)->Arg(1)->Arg(8)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_LookChain(benchmark::State& state) {
  gRender.borderBrush = discBrush(64);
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
  for (auto _ : state) {
    state.PauseTiming();
    Image* picture = opCloneImage(source, 0);
    state.ResumeTiming();
    const BorderedPicture bordered = addBorder(picture, shapeMask(picture, &layer), &layer);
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
    for (Image* p : {mask, shrunk, masked, strengths, shadow, bordered.ring}) opFreeImage(p);
  }
  opFreeImage(source);
  opFreeImage(gRender.borderBrush);
  gRender.borderBrush = nullptr;
}
BENCHMARK(BM_LookChain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
