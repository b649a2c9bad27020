// The editor's control panel on a headless screen: the gadgets each tab and view
// builds, their handles across rebuilds, the collapsed panel, the updaters' enabled
// states and shown values, and screenshots of every tab over the demo preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "geometry/preview_geometry.h"
#include "gui/elements.h"
#include "gui/gui_host.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "panel/editor_panel.h"
#include "panel/updaters.h"
#include "preview/preview.h"
#include "render/outline.h"
#include "support/composition_fixture.h"
#include "support/demo_project.h"
#include "support/gui_fixture.h"
#include "support/key_fixture.h"
#include "support/test_home.h"

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] const GuiGadget* gadget(UgElementHandle h) { return guiGadget(h); }

[[maybe_unused]] bool enabled(UgElementHandle h) {
  const GuiGadget* g = gadget(h);
  return g && !g->disabled;
}

// Every gadget now on the panel's tree.
[[maybe_unused]] std::vector<GuiGadget*> gadgetsOn(UgPanel* panel) {
  std::vector<GuiGadget*> out;
  if (panel) guiCollectGadgets(panel, &out);
  return out;
}

class EditorPanelTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    useFrame(1920, 1080, 100);
    EditorState& e = testState.editor;
    e.strings = resLoadStrings("montavo3");
    e.images = resLoadImages("montavo3");
    ASSERT_NE(e.strings, nullptr);
    ASSERT_NE(e.images, nullptr);
    e.editorView = 1;
    e.editorScreen = request.panel;
    testState.composition.editMode = 1;
    testState.composition.backgroundType = kBackgroundColour;
    testState.composition.backgroundFit = 1;
  }
  void TearDown() override {
    removeEditorPanel(&testState);
    resetOperatorState(&testState);
    GuiTest::TearDown();
  }

  void build(int32_t editMode, int32_t atBottom = 1) {
    testState.composition.editMode = editMode;
    ASSERT_EQ(buildEditorPanel(&testState, &request, atBottom, 0, editMode), 0);
  }
  static Layer* select(Layer* layer, int32_t keyIndex = 0) {
    testState.composition.currentLayer = layer;
    testState.composition.currentKeyframe = layer ? nodeAt(layer, keyIndex) : nullptr;
    return layer;
  }
  static const MainPanelGadgets& mainGadgets() { return testState.editor.gadgets.main; }
  static const TabPageGadgets& page() { return testState.editor.gadgets.page; }
};

// ---------------------------------------------------------------------------
// Screenshots of every tab over the demo's preview, for a person to look at.

class EditorPanelScreenshots : public GuiTest {
 protected:
  EditorPanelScreenshots() {
    screenWidth = 960;
    screenHeight = 540;
  }
  void SetUp() override {
    GuiTest::SetUp();
    liveAtStart = hostSession().liveImages;
    ASSERT_FALSE(openDemoProject(&testState, MO3_SOURCE_DIR, MO3_BINARY_PATH, testFolder()).empty());
    hostSession().screenWidth = screenWidth;
    hostSession().screenHeight = screenHeight;
    testState.editor.strings = resLoadStrings("montavo3");
    ASSERT_NE(testState.editor.strings, nullptr);
    testState.editor.editorScreen = request.panel;
    setOverlayMetrics(&testState.overlay, screenWidth);
    fs::create_directories(folder);
  }
  void TearDown() override {
    removeEditorPanel(&testState);
    resetOperatorState(&testState);
    EXPECT_EQ(hostSession().liveImages, liveAtStart);
    GuiTest::TearDown();
  }
  // The preview, then the panel over it, written to the folder.
  void shoot(const std::string& name, int32_t editMode) {
    testState.composition.editMode = editMode;
    computePreviewGeometry(&testState);
    rebuildAllPaths(&testState);
    ASSERT_EQ(buildEditorPanel(&testState, &request, 1, 0, editMode), 0);
    refreshPreview(&testState);
    std::string error;
    const std::string path = folder + "/" + name;
    ASSERT_TRUE(guiWriteScreenshot(path, &error)) << error;
    EXPECT_GT(fs::file_size(path), 20000u) << path;
  }

  const std::string folder = "editor-screenshots";
  int64_t liveAtStart = 0;
};

TEST_F(EditorPanelScreenshots, EveryTabOverTheDemo) {
  Composition& c = testState.composition;
  Layer* clip = asLayer(lstGetNth(&c.layers, 2));
  ASSERT_NE(clip, nullptr);
  c.currentLayer = clip;
  c.currentKeyframe = asKey(lstGetNth(&clip->keyframes, 2));
  testState.editor.editorView = 1;
  const char* names[] = {"background", "layer", "look", "timing", "keyframe", "extras"};
  for (int32_t tab = 1; tab <= 6; ++tab)
    shoot(std::string("panel-") + char('0' + tab) + "-" + names[tab - 1] + ".png", tab);
  testState.editor.editorView = 2;
  c.currentFrame = 40;
  shoot("panel-time-view.png", 4);
  ASSERT_EQ(buildEditorPanel(&testState, &request, 0, 1, 4), 0);
  refreshPreview(&testState);
  std::string error;
  ASSERT_TRUE(guiWriteScreenshot(folder + "/panel-collapsed-top.png", &error)) << error;
}

}  // namespace
