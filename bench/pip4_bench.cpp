// The operator rendering 4-PiP: 1920 x 1080 progressive, 250 frames, a clip background
// and four 640 x 360 clip layers moving along curves, each turning from 0 to 90 degrees
// at 80 % opacity; the frames are discarded. The sources are real files as users have
// them: 50 frames of FFmpeg's test sources, 4:2:0 tagged BT.709, uncompressed in
// Matroska (made once in the temporary folder), which the layers play in a loop. The
// composition is the one of bench/4pip, built in memory and rendered through the field
// output as action 3 asks for it. 4-PiP+look gives every layer a 5 % colour border, a
// shadow, a soft edge and a fitted caption. Reported as full frames per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/session.h"
#include "geometry/rotate.h"
#include "geometry/scaled_copy.h"
#include "host/gx.h"
#include "host/res.h"
#include "lifecycle/host_facts.h"
#include "model/layer_paths.h"
#include "model/layers.h"
#include "montavo3.h"
#include "output_check.h"
#include "render/field_output.h"
#include "sources/clip_frames.h"
#include "splpath.h"
#include "support/media_files.h"

// The operator state the benchmarks hand to the module, as its entry point would.
OperatorState benchState;

namespace {

constexpr int32_t kFrames = 250;
// Frame 60 is checked before timing: the layers are on their way, turned by about 22
// degrees. Checksums of it as 4-PiP and as 4-PiP+look, of the clip frame scaled to
// its layer and of the layer turned by 10, 45 and 80 degrees.
constexpr uint32_t kCheckedFrame = 60;
constexpr uint64_t kPlainFrame = 0xaacf6abe895ef826;
constexpr uint64_t kLookFrame = 0x1d51d8770ba00839;
constexpr uint64_t kScaledClipFrame = 0xfaec8f3d576bde7b;
constexpr uint64_t kTurnedLayer[] = {0x818bf3c3f7158fbe, 0xadec460d8876e9ef, 0xfc940dd07de94551};

struct KeySpec {
  int32_t kind;
  int16_t x, y;
  int32_t frame;
  double angle;
};

struct LayerSpec {
  uint32_t clip;
  KeySpec keys[3];
};

constexpr LayerSpec kLayers[] = {
    {4098, {{kKeyTimed, 400, 260, 0, 0}, {kKeyPathPoint, 960, 140, 0, 0}, {kKeyTimed, 1500, 300, 249, 90}}},
    {4099, {{kKeyTimed, 1500, 260, 0, 0}, {kKeyPathPoint, 1760, 560, 0, 0}, {kKeyTimed, 1500, 820, 249, 90}}},
    {4100, {{kKeyTimed, 1500, 820, 0, 0}, {kKeyPathPoint, 960, 940, 0, 0}, {kKeyTimed, 400, 820, 249, 90}}},
    {4101, {{kKeyTimed, 400, 820, 0, 0}, {kKeyPathPoint, 160, 540, 0, 0}, {kKeyTimed, 400, 260, 249, 90}}},
};

// The look of 4-PiP+look, the same on every layer.
void giveLook(Layer* layer) {
  layer->borderOn = 1;
  layer->borderType = 2;
  layer->borderWidth = 5;
  layer->shadowOn = 1;
  layer->shadowDistance = 10;
  layer->shadowBlur = 8;
  layer->softEdge = 10;
  layer->captionOn = 1;
  layer->captionFitWidth = 1;
}

enum class Look { kPlain, kFull };

// The clip of one of FFmpeg's test sources; empty when ffmpeg cannot make it.
std::string benchClip(const std::string& source) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("mo3-bench-" + source + "-1080-bt709.mkv")).string();
  if (std::filesystem::exists(path) ||
      makeMedia(path, source + "=size=1920x1080:rate=25",
                "-frames:v 50 -pix_fmt yuv420p -colorspace bt709 -color_range tv -c:v rawvideo"))
    return path;
  return {};
}

void setUpProject(Look look = Look::kPlain) {
  resetOperatorState(&benchState);
  hostResetSession();
  hostSetHome(std::filesystem::temp_directory_path().string());
  HostSession& s = hostSession();
  s.scenes = {{4097, "Background", benchClip("testsrc2"), kFrames},
              {4098, "Bars", benchClip("smptebars"), kFrames},
              {4099, "Mandelbrot", benchClip("mandelbrot"), kFrames},
              {4100, "RGB", benchClip("rgbtestsrc"), kFrames},
              {4101, "Test card", benchClip("testsrc"), kFrames}};
  Composition& c = benchState.composition;
  c.frameWidth = 1920;
  c.frameHeight = 1080;
  c.frameAspect = 1000;
  c.effectFrames = c.storedEffectFrames = kFrames;
  c.backgroundType = kBackgroundClip;
  c.backgroundClipId = 4097;
  for (const LayerSpec& layerPlan : kLayers) {
    Layer* layer = newLayer(benchState.composition, kSourceClip, u"Clip");
    layer->sourceClipId = static_cast<int32_t>(layerPlan.clip);
    if (look == Look::kFull) giveLook(layer);
    for (const KeySpec& k : layerPlan.keys) {
      Keyframe* key = newKeyframe(benchState.composition, layer);
      key->kind = k.kind;
      key->x = k.x;
      key->y = k.y;
      key->frame = k.frame;
      key->width = 640;
      key->height = 360;
      key->opacity = 204;
      key->angle = k.angle;
      lstAddTail(&layer->keyframes, &key->link);
    }
    lstAddTail(&c.layers, &layer->link);
  }
  rebuildAllPaths(&benchState);
  benchState.render.playbackMode = 1;
}

// Renders the 250 frames of the project set up, once per iteration, after checking one.
void renderAllFrames(benchmark::State& state, uint64_t reference) {
  Image* checked = renderFullFrame(&benchState, 2 * kCheckedFrame);
  outputIsReference(state, checked, reference);
  opFreeImage(checked);
  for (auto _ : state) {
    for (uint32_t frame = 0; frame < kFrames; ++frame) {
      Image* picture = renderFullFrame(&benchState, 2 * frame);
      if (!picture) {
        state.SkipWithError("a frame failed to render");
        break;
      }
      opFreeImage(picture);
    }
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Render4Pip(benchmark::State& state) {
  setUpProject();
  renderAllFrames(state, kPlainFrame);
  resetOperatorState(&benchState);
}
BENCHMARK(BM_Render4Pip)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The border brush comes from the image table, as a render's preparation makes it.
void BM_Render4PipLook(benchmark::State& state) {
  setUpProject(Look::kFull);
  benchState.render.images = resLoadImages("montavo3");
  if (makeBorderBrush(&benchState, benchState.render.images) != 0) {
    state.SkipWithError("no border brush");
  } else {
    renderAllFrames(state, kLookFrame);
  }
  releaseBorderBrush(&benchState);
  resFreeImages(benchState.render.images);
  benchState.render.images = nullptr;
  resetOperatorState(&benchState);
}
BENCHMARK(BM_Render4PipLook)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The host's share of the same render: the output picture, the five clip frames read
// at frame size (decoded and converted) and the four layer pictures scaled to 640 x 360. What the render takes
// beyond this is the operator's own work.
void BM_HostShareOf4Pip(benchmark::State& state) {
  setUpProject();
  for (auto _ : state) {
    for (uint32_t frame = 0; frame < kFrames; ++frame) {
      opFreeImage(opAllocImage(1920, 1080, kImageYUVA, 0));
      for (const uint32_t clip : {4097u, 4098u, 4099u, 4100u, 4101u}) {
        Image* picture =
            fetchClipFrame(&benchState, clipFieldAt(findClipById(clip), 2 * frame), 1920, 1080, 0);
        if (clip != 4097u) opFreeImage(scaledCopy(picture, 640, 360));
        opFreeImage(picture);
      }
    }
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
  resetOperatorState(&benchState);
}
BENCHMARK(BM_HostShareOf4Pip)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One clip frame of the case reduced to its layer's size, as every layer's source is.
void BM_ScaleClipFrameToLayer(benchmark::State& state) {
  hostResetSession();
  Image* frame = opAllocImage(1920, 1080, kImageYUVA, 0);
  auto* words = static_cast<uint32_t*>(frame->data);
  for (int32_t i = 0; i < 1920 * 1080; ++i) words[i] = 0x01010100u * static_cast<uint32_t>(i % 251) | 0xFF;
  Image* layer = opAllocImage(640, 360, kImageYUVA, 0);
  if (opScaleImage(frame, layer, 0) == 0) outputIsReference(state, layer, kScaledClipFrame);
  else state.SkipWithError("scaling failed");
  for (auto _ : state) {
    if (opScaleImage(frame, layer, 0) != 0) state.SkipWithError("scaling failed");
    benchmark::DoNotOptimize(layer->data);
  }
  opFreeImage(layer);
  opFreeImage(frame);
}
BENCHMARK(BM_ScaleClipFrameToLayer)->Unit(benchmark::kMillisecond);

// One layer picture of the case turned by an angle the layers pass through.
void BM_RotateLayer(benchmark::State& state) {
  hostResetSession();
  Image* picture = opAllocImage(640, 360, kImageYUVA, 0);
  auto* words = static_cast<uint32_t*>(picture->data);
  for (int32_t i = 0; i < 640 * 360; ++i) words[i] = 0x01000000u * static_cast<uint32_t>(i % 219) | 0x8080CC;
  const double angle = static_cast<double>(state.range(0));
  Image* checked = rotateImage(picture, 320.0, 180.0, angle);
  outputIsReference(state, checked, kTurnedLayer[state.range(0) == 10 ? 0 : state.range(0) == 45 ? 1 : 2]);
  opFreeImage(checked);
  for (auto _ : state) {
    Image* turned = rotateImage(picture, 320.0, 180.0, angle);
    benchmark::DoNotOptimize(turned->data);
    opFreeImage(turned);
  }
  state.SetItemsProcessed(state.iterations() * 640 * 360);
  opFreeImage(picture);
}
BENCHMARK(BM_RotateLayer)->Arg(10)->Arg(45)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
