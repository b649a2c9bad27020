// The editor's preview of the demo project (examples/demo: six layers with looks and
// text over a clip) at a 960 x 540 preview: a refresh of the time view, a redraw of the
// dragged layer on a fresh copy of its underlay, the fast time view of a held slider,
// and a refresh of the path view. Each is reported as calls per second; the screen is
// the headless GUI's. The render of one frame runs beside them as
// the peer the preview's figures are compared with: a whole frame at the frame size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/session.h"
#include "geometry/preview_geometry.h"
#include "gui/gui_host.h"
#include "host/msgq.h"
#include "host/ug.h"
#include "host/ureq.h"
#include "key_nodes.h"
#include "lifecycle/lifecycle.h"
#include "model/layer_paths.h"
#include "montavo3.h"
#include "preview/preview.h"
#include "render/field_output.h"
#include "render/outline.h"
#include "output_check.h"
#include "support/demo_project.h"

OperatorState benchState;

namespace {

constexpr int32_t kFrame = 125;

// The demo loaded once, on a 960 x 540 headless screen with the editor's state set as
// the editor opens it; the bars layer, which moves through a path point, is current.
bool openDemo() {
  static bool opened = false;
  static bool usable = false;
  if (opened) return usable;
  opened = true;
  // The project's folder goes when the program ends.
  static struct Folder {
    std::string path = (std::filesystem::temp_directory_path() / "mo3-bench-XXXXXX").string();
    Folder() { if (!mkdtemp(path.data())) path.clear(); }
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  } folder;
  if (folder.path.empty() ||
      openDemoProject(&benchState, MO3_SOURCE_DIR, MO3_BINARY_PATH, folder.path).empty())
    return false;
  hostSession().screenWidth = 960;
  hostSession().screenHeight = 540;
  guiReset();
  static UreqRequest request{};
  request.width = 960;
  request.height = 540;
  request.queue = msgQCreate(100, kUgMessageSize, 0);
  request.flags = kUreqFullScreen;
  if (ureqCreateRequest(&request) != 0) return false;
  setOverlayMetrics(&benchState.overlay, 960);
  Composition& c = benchState.composition;
  c.currentLayer = asLayer(lstGetNth(&c.layers, 2));
  c.currentKeyframe = c.currentLayer ? firstKey(c.currentLayer) : nullptr;
  c.currentFrame = kFrame;
  benchState.editor.editorView = 2;
  computePreviewGeometry(&benchState);
  rebuildAllPaths(&benchState);
  usable = c.currentLayer != nullptr;
  return usable;
}

// Checksums of the screen after one call of each benchmark (and of the render's frame),
// taken from the build whose preview tests passed and whose screenshots of the demo
// were looked at. The screen is checked again after the timed calls: those draw from
// the pictures the preview kept from the first. The redraw's screen is the time view's: at this frame no layer lies
// over the dragged one.
constexpr uint64_t kTimeViewScreen = 0xd7e9f77f946a3e73;
constexpr uint64_t kRedrawScreen = 0xd7e9f77f946a3e73;
constexpr uint64_t kFastScreen = 0x4801bcf9200cc0b8;
constexpr uint64_t kPathViewScreen = 0xf0f3526d08ebd3f2;
constexpr uint64_t kRenderedFrame = 0xd90f044f7170e0ce;

// The screen as the preview left it, compared with the reference.
bool screenIsReference(benchmark::State& state, uint64_t reference) {
  Image* screen = opAllocImage(960, 540, kImageYUVA, 0);
  if (screen) std::memcpy(screen->data, ugGetVGAScreenAddress(), 960 * 540 * 4);
  const bool same = outputIsReference(state, screen, reference);
  opFreeImage(screen);
  return same;
}

// The fast preview shown, compared with the reference.
bool fastScreenIsReference(benchmark::State& state) {
  Image* checked = composeFastPreview(&benchState, kFrame);
  showPreview(&benchState, checked, nullptr);
  opFreeImage(checked);
  return screenIsReference(state, kFastScreen);
}

void perSecond(benchmark::State& state) {
  state.counters["per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RefreshTimeView(benchmark::State& state) {
  if (!openDemo()) return state.SkipWithError("no demo project");
  benchState.editor.editorView = 2;
  refreshPreview(&benchState);
  if (!screenIsReference(state, kTimeViewScreen)) return;
  for (auto _ : state) refreshPreview(&benchState);
  if (screenIsReference(state, kTimeViewScreen)) perSecond(state);
}
BENCHMARK(BM_RefreshTimeView)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RedrawDraggedLayer(benchmark::State& state) {
  if (!openDemo()) return state.SkipWithError("no demo project");
  benchState.editor.editorView = 2;
  Image* underlay = composeDragUnderlay(&benchState);
  if (!underlay) return state.SkipWithError("no underlay");
  redrawDraggedLayer(&benchState, opCloneImage(underlay, 0), 0);
  if (!screenIsReference(state, kRedrawScreen)) {
    opFreeImage(underlay);
    return;
  }
  for (auto _ : state) redrawDraggedLayer(&benchState, opCloneImage(underlay, 0), 0);
  opFreeImage(underlay);
  if (screenIsReference(state, kRedrawScreen)) perSecond(state);
}
BENCHMARK(BM_RedrawDraggedLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FastPreview(benchmark::State& state) {
  if (!openDemo()) return state.SkipWithError("no demo project");
  benchState.editor.editorView = 2;
  if (!fastScreenIsReference(state)) return;
  for (auto _ : state) opFreeImage(composeFastPreview(&benchState, kFrame));
  if (fastScreenIsReference(state)) perSecond(state);
}
BENCHMARK(BM_FastPreview)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RefreshPathView(benchmark::State& state) {
  if (!openDemo()) return state.SkipWithError("no demo project");
  benchState.editor.editorView = 1;
  refreshPreview(&benchState);
  if (screenIsReference(state, kPathViewScreen)) {
    for (auto _ : state) refreshPreview(&benchState);
    if (screenIsReference(state, kPathViewScreen)) perSecond(state);
  }
  benchState.editor.editorView = 2;
}
BENCHMARK(BM_RefreshPathView)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The peer: the render's whole 1920 x 1080 frame of the same composition, its
// animation taken through a render's handle table as the editor's playback opens it
// (the first frame checked shows the animation's first image).
void BM_RenderFrame(benchmark::State& state) {
  if (!openDemo()) return state.SkipWithError("no demo project");
  if (!openAnimTable(&benchState)) return state.SkipWithError("no memory for the animation table");
  Image* checked = renderFullFrame(&benchState, 2 * kFrame);
  const bool same = outputIsReference(state, checked, kRenderedFrame);
  opFreeImage(checked);
  if (same) {
    for (auto _ : state) opFreeImage(renderFullFrame(&benchState, 2 * kFrame));
    perSecond(state);
  }
  closeAnimTable(&benchState);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
