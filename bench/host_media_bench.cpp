// Speed of the host's media paths at full HD: reading clip fields from a video file
// and from a pattern, converting decoded planes into words, resampling a frame to the
// preview size, and drawing a picture onto a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/session.h"
#include "host/fx.h"
#include "host/gx.h"
#include "host/nsl.h"
#include "host/op.h"
#include "host/um.h"
#include "media/yuv_words.h"
#include "output_check.h"
#include "support/media_files.h"
#include "support/media_probe.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kClipFrames = 50;

// Checksums of the first field of the BT.709 clip's and of the pattern's frame 0, of
// the preview-sized frame and of the frame with the picture drawn on it.
constexpr uint64_t kBt709Field = 0x55b6f33ac863a045;
constexpr uint64_t kPatternField = 0xfc9283d4d8ca1b21;
constexpr uint64_t kPreview = 0xc3355bea8e2c9b25;
constexpr uint64_t kComposed = 0x803b1fd4e3d34525;
// Checksums of a frame of noise converted from 4:2:0, 4:2:2 and 4:4:4, the same from
// every kernel.
constexpr uint64_t kConverted[3] = {0xbee0b24c8b507ec5, 0x654d4f9ddbed5cc9, 0xd42df7874ada83a1};

// Checks the two fields of the source's frame 0 before they are timed.
using FieldCheck = bool (*)(benchmark::State& state, const std::string& source, const Image* fields[2]);

template <uint64_t reference>
bool firstFieldIsReference(benchmark::State& state, const std::string&, const Image* fields[2]) {
  return outputIsReference(state, fields[0], reference);
}

// The luma of a studio BT.601 file passes to the words unchanged: both fields' rows
// must be those of ffmpeg's own decode of the frame.
bool fieldsAreFfmpegsFrame(benchmark::State& state, const std::string& source, const Image* fields[2]) {
  const std::string planes =
      commandOutput("ffmpeg -v error -i '" + source + "' -frames:v 1 -f rawvideo -pix_fmt yuv420p - 2>/dev/null");
  if (planes.size() < static_cast<size_t>(kWidth) * kHeight) {
    state.SkipWithError("ffmpeg cannot decode the clip");
    return false;
  }
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const auto* row = static_cast<const uint32_t*>(fields[y % 2]->data) + (y / 2) * kWidth;
      if ((row[x] >> 24) != static_cast<uint8_t>(planes[static_cast<size_t>(y) * kWidth + x])) {
        state.SkipWithError("the fields read are not the frame ffmpeg decodes");
        return false;
      }
    }
  return true;
}

// One scene of the source; reads every frame's two fields in turn, as a render does.
void readFields(benchmark::State& state, const std::string& source, FieldCheck check) {
  hostResetSession();
  HostScene scene;
  scene.id = 1;
  scene.source = source;
  scene.frames = kClipFrames;
  hostSession().scenes = {scene};
  NslAVRecord* record = nslGetFirstScene();
  UmReader* reader = umOpen(0, 0);
  Image* field = opAllocImage(kWidth, kHeight / 2, kImageYUVA, 0);
  {
    Image* second = opAllocImage(kWidth, kHeight / 2, kImageYUVA, 0);
    const int32_t global = nslGetVideoFrameOffset(record, 0);
    const Image* fields[2] = {field, second};
    if (umGetField(reader, field, kUmModeNormal, 2 * global) != 0 ||
        umGetField(reader, second, kUmModeNormal, 2 * global + 1) != 0)
      state.SkipWithError("field read failed");
    else
      check(state, source, fields);
    opFreeImage(second);
  }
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
void readClipFields(benchmark::State& state, const std::string& name, const std::string& options,
                    FieldCheck check) {
  const std::string clip = (std::filesystem::temp_directory_path() / name).string();
  if (!std::filesystem::exists(clip) &&
      !makeMedia(clip, "testsrc2=s=1920x1080:r=25",
                 "-frames:v " + std::to_string(kClipFrames) + " -pix_fmt yuv420p " + options)) {
    state.SkipWithError("cannot make the clip with ffmpeg");
    return;
  }
  readFields(state, clip, check);
}

// H.264: decoding dominates.
void BM_ReadVideoFileFrame(benchmark::State& state) {
  readClipFields(state, "mo3-bench-clip-1080.mp4", "-c:v libx264", fieldsAreFfmpegsFrame);
}
BENCHMARK(BM_ReadVideoFileFrame)->Unit(benchmark::kMillisecond);

// Uncompressed 4:2:0 tagged BT.709: reading the file and converting its frames.
void BM_ReadRawBt709Frame(benchmark::State& state) {
  readClipFields(state, "mo3-bench-testsrc2-1080-bt709.mkv", "-colorspace bt709 -color_range tv -c:v rawvideo",
                 firstFieldIsReference<kBt709Field>);
}
BENCHMARK(BM_ReadRawBt709Frame)->Unit(benchmark::kMillisecond);

void BM_ReadPatternFrame(benchmark::State& state) {
  readFields(state, "pattern:gradient", firstFieldIsReference<kPatternField>);
}
BENCHMARK(BM_ReadPatternFrame)->Unit(benchmark::kMillisecond);

// A frame of noise planes, 4:2:0, 4:2:2 or 4:4:4, into words with one kernel, the
// conversion a raw clip's read ends with.
void BM_ConvertYuvFrame(benchmark::State& state) {
  const auto kernel = static_cast<YuvKernel>(state.range(0));
  if (kernel > fastestYuvKernel()) {
    state.SkipWithError("the processor lacks this kernel");
    return;
  }
  constexpr int kShifts[3][2] = {{1, 1}, {1, 0}, {0, 0}};
  const int layout = static_cast<int>(state.range(1));
  YuvPlanes in{};
  in.width = kWidth;
  in.height = kHeight;
  in.chromaShiftX = kShifts[layout][0];
  in.chromaShiftY = kShifts[layout][1];
  std::vector<uint8_t> planes[3];
  std::mt19937 random(7);
  for (int i = 0; i < 3; ++i) {
    const int32_t w = i ? kWidth >> in.chromaShiftX : kWidth, h = i ? kHeight >> in.chromaShiftY : kHeight;
    planes[i].resize(static_cast<size_t>(w) * h);
    for (uint8_t& b : planes[i]) b = static_cast<uint8_t>(random() & 0xFF);
    in.plane[i] = planes[i].data();
    in.stride[i] = w;
  }
  // Every entry of the matrix set, as for a source of another colour space.
  const YuvMatrix matrix = {{{14027, -1555, 2638}, {262, 16610, -1750}, {-420, 1021, 16103}}, 16};
  Image* frame = opAllocImage(kWidth, kHeight, kImageYUVA, 0);
  const PixelView out = viewOf(frame);
  yuvToWordsRows(in, matrix, out, 0, kHeight, kernel);
  outputIsReference(state, frame, kConverted[layout]);
  for (auto _ : state) {
    yuvToWordsRows(in, matrix, out, 0, kHeight, kernel);
    benchmark::DoNotOptimize(frame->data);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  opFreeImage(frame);
}
BENCHMARK(BM_ConvertYuvFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->ArgNames({"kernel", "layout"})
    ->Unit(benchmark::kMillisecond);

void BM_ScaleFrameToPreview(benchmark::State& state) {
  Image* frame = opAllocImage(kWidth, kHeight, kImageYUVA, 0);
  Image* preview = opAllocImage(kWidth / 2, kHeight / 2, kImageYUVA, 0);
  gxSetImage(frame, 0x80604020u | 0xFF, 0);
  if (opScaleImage(frame, preview, 0) == 0) outputIsReference(state, preview, kPreview);
  else state.SkipWithError("scaling failed");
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
  fxComposeSP(picture, frame, 480.0, 270.0, 255.0, kFxComposeNormal);
  outputIsReference(state, frame, kComposed);
  for (auto _ : state)
    benchmark::DoNotOptimize(fxComposeSP(picture, frame, 480.0, 270.0, 255.0, kFxComposeNormal));
  opFreeImage(frame);
  opFreeImage(picture);
}
BENCHMARK(BM_ComposeHalfTransparent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
