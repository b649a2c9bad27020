// Speed of the host's media paths at full HD: reading clip fields from a video file
// and from a pattern, resampling a frame to the preview size, and drawing a picture
// onto a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/session.h"
#include "host/fx.h"
#include "host/gx.h"
#include "host/nsl.h"
#include "host/op.h"
#include "host/um.h"
#include "support/media_files.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kClipFrames = 50;

// One scene of the source; reads every frame's two fields in turn, as a render does.
void readFields(benchmark::State& state, const std::string& source) {
  hostResetSession();
  HostScene scene;
  scene.id = 1;
  scene.source = source;
  scene.frames = kClipFrames;
  hostSession().scenes = {scene};
  NslAVRecord* record = nslGetFirstScene();
  UmReader* reader = umOpen(0, 0);
  Image* field = opAllocImage(kWidth, kHeight / 2, kImageYUVA, 0);
  int frame = 0;
  for (auto _ : state) {
    const int32_t global = nslGetVideoFrameOffset(record, frame);
    if (umGetField(reader, field, kUmModeNormal, 2 * global) != 0 ||
        umGetField(reader, field, kUmModeNormal, 2 * global + 1) != 0)
      state.SkipWithError("field read failed");
    frame = (frame + 1) % kClipFrames;
  }
  state.SetItemsProcessed(state.iterations());
  opFreeImage(field);
}

// Reads the fields of a clip of FFmpeg's testsrc2 made once with these options.
void readClipFields(benchmark::State& state, const std::string& name, const std::string& options) {
  const std::string clip = (std::filesystem::temp_directory_path() / name).string();
  if (!std::filesystem::exists(clip) &&
      !makeMedia(clip, "testsrc2=s=1920x1080:r=25",
                 "-frames:v " + std::to_string(kClipFrames) + " -pix_fmt yuv420p " + options)) {
    state.SkipWithError("cannot make the clip with ffmpeg");
    return;
  }
  readFields(state, clip);
}

// H.264: decoding dominates.
void BM_ReadVideoFileFrame(benchmark::State& state) {
  readClipFields(state, "mo3-bench-clip-1080.mp4", "-c:v libx264");
}
BENCHMARK(BM_ReadVideoFileFrame)->Unit(benchmark::kMillisecond);

// Uncompressed 4:2:0 tagged BT.709: reading the file and converting its frames.
void BM_ReadRawBt709Frame(benchmark::State& state) {
  readClipFields(state, "mo3-bench-testsrc2-1080-bt709.mkv", "-colorspace bt709 -color_range tv -c:v rawvideo");
}
BENCHMARK(BM_ReadRawBt709Frame)->Unit(benchmark::kMillisecond);

void BM_ReadPatternFrame(benchmark::State& state) { readFields(state, "pattern:gradient"); }
BENCHMARK(BM_ReadPatternFrame)->Unit(benchmark::kMillisecond);

void BM_ScaleFrameToPreview(benchmark::State& state) {
  Image* frame = opAllocImage(kWidth, kHeight, kImageYUVA, 0);
  Image* preview = opAllocImage(kWidth / 2, kHeight / 2, kImageYUVA, 0);
  gxSetImage(frame, 0x80604020u | 0xFF, 0);
  for (auto _ : state) benchmark::DoNotOptimize(opScaleImage(frame, preview, 0));
  opFreeImage(frame);
  opFreeImage(preview);
}
BENCHMARK(BM_ScaleFrameToPreview)->Unit(benchmark::kMillisecond);

// A half-transparent picture of a quarter of the frame: every pixel blended.
void BM_ComposeHalfTransparent(benchmark::State& state) {
  Image* frame = opAllocImage(kWidth, kHeight, kImageYUVA, 0);
  Image* picture = opAllocImage(kWidth / 2, kHeight / 2, kImageYUVA, 0);
  gxSetImage(frame, 0x108080FFu, 0);
  gxSetImage(picture, 0xEB808080u, 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(fxComposeSP(picture, frame, 480.0, 270.0, 255.0, kFxComposeNormal));
  opFreeImage(frame);
  opFreeImage(picture);
}
BENCHMARK(BM_ComposeHalfTransparent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
