// Screenshots of the editor's preview of the demo project, written below the test's
// working folder (preview-screenshots/) for a person to look at: the time view, the
// path view with its handles and key box, and the zoomed-out path view.
#include <gtest/gtest.h>

#include <filesystem>

#include "geometry/preview_geometry.h"
#include "gui/gui_host.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "preview/preview.h"
#include "render/outline.h"
#include "support/demo_project.h"
#include "support/gui_fixture.h"
#include "support/test_home.h"

namespace fs = std::filesystem;

namespace {

class PreviewScreenshots : public GuiTest {
 protected:
  PreviewScreenshots() {
    screenWidth = 960;
    screenHeight = 540;
  }
  void SetUp() override {
    GuiTest::SetUp();
    liveAtStart = hostSession().liveImages;
    ASSERT_FALSE(openDemoProject(&testState, MO3_SOURCE_DIR, MO3_BINARY_PATH, testFolder()).empty());
    hostSession().screenWidth = screenWidth;
    hostSession().screenHeight = screenHeight;
    setOverlayMetrics(&testState.overlay, screenWidth);
    fs::create_directories(folder);
  }
  void TearDown() override {
    resetOperatorState(&testState);
    EXPECT_EQ(hostSession().liveImages, liveAtStart);
    GuiTest::TearDown();
  }
  // Shows the current view and writes the screen.
  void shoot(const std::string& name) {
    computePreviewGeometry(&testState);
    rebuildAllPaths(&testState);
    refreshPreview(&testState);
    std::string error;
    const std::string path = folder + "/" + name;
    ASSERT_TRUE(guiWriteScreenshot(path, &error)) << error;
    EXPECT_GT(fs::file_size(path), 20000u) << path;
  }
  // Screen words that differ from those of a screen taken before.
  static int32_t changed(const std::vector<uint32_t>& before) {
    const uint32_t* now = ugGetVGAScreenAddress();
    int32_t n = 0;
    for (size_t i = 0; i < before.size(); ++i) n += now[i] != before[i];
    return n;
  }
  std::vector<uint32_t> screenWords() const {
    const uint32_t* s = ugGetVGAScreenAddress();
    return {s, s + screenWidth * screenHeight};
  }

  const std::string folder = "preview-screenshots";
  int64_t liveAtStart = 0;
};

TEST_F(PreviewScreenshots, TimePathAndZoomedOutViewsOfTheDemo) {
  Composition& c = testState.composition;
  Layer* clip = asLayer(lstGetNth(&c.layers, 2));  // the bars, with a path point
  ASSERT_NE(clip, nullptr);
  c.currentLayer = clip;
  c.currentKeyframe = firstKey(clip);
  c.currentFrame = 40;

  testState.editor.editorView = 2;
  shoot("preview-time.png");
  const PreviewHandles& h = testState.editor.handles;
  EXPECT_EQ(h.sizeHandleRect.left, kEmptyHandle);  // the time view has no size handle
  const std::vector<uint32_t> time = screenWords();

  testState.editor.editorView = 1;
  c.currentKeyframe = asKey(lstGetNth(&clip->keyframes, 3));  // a timed key mid-path
  shoot("preview-path.png");
  EXPECT_NE(h.sizeHandleRect.left, kEmptyHandle);
  EXPECT_LT(h.moveHandleRect.left, h.sizeHandleRect.left);
  EXPECT_GT(changed(time), screenWidth * screenHeight / 4);
  const std::vector<uint32_t> path = screenWords();

  // The key dragged past the frame's right edge: the zoomed-out view shows it.
  c.currentKeyframe->x = 2300;
  testState.editor.zoomedOut = 1;
  shoot("preview-zoomed-out.png");
  EXPECT_GT(changed(path), screenWidth * screenHeight / 4);
  // The backdrop around the frame area at the top-left corner of the screen.
  EXPECT_EQ(ugGetVGAScreenAddress()[5 * screenWidth + 5],
            ugYUV2ARGB_ColorBoost(ugGetNewGuiColorYUV(kUgGuiColourBackdrop)));
}

}  // namespace
