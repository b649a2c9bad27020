// Opening and closing the editor: folders, resources, the host's facts, the messages
// for unusable lengths, the questions for a changed length, and the release of
// everything again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/session.h"
#include "format/settings_codec.h"
#include "gui/gui_host.h"
#include "lifecycle/lifecycle.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "render/outline.h"
#include "render/render_state.h"
#include "settings/settings_file.h"
#include "support/composition_fixture.h"
#include "support/test_home.h"

namespace fs = std::filesystem;

namespace {

class EditorLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    home = freshTestHome();
    guiReset();
    HostSession& s = hostSession();
    s.format.width = 720;
    s.format.height = 576;
    s.scenes = {{0x1001, "One", "pattern:bars", 100}};
    s.activeScene = 0x1001;
    liveAtStart = s.liveImages;
  }
  void TearDown() override {
    closeEditor();
    EXPECT_EQ(hostSession().liveImages, liveAtStart);
    EXPECT_EQ(gEditor.queue, nullptr);
    EXPECT_EQ(gRender.borderBrush, nullptr);
    guiReset();
    resetModuleState();
  }

  OperatorContext context(uint32_t lengthFields) const {
    OperatorContext c;
    std::memset(&c, 0, sizeof c);
    c.action = kActionEdit;
    c.lengthFields = lengthFields;
    c.operatorHandle = 5;
    c.sceneField = 1;
    return c;
  }
  // A composition saved for an effect of `frames`: layer 0 on frames 0..9, layer 1 over
  // the whole effect.
  void saveComposition(uint32_t frames) {
    fs::create_directories(home + "/programs/montavo3/prefs");
    useFrame(720, 576, frames);
    applyDefaultOptions(&gComposition);
    Layer* early = addLayer(kSourceColour, 2);
    early->endFrame = 9;
    reinterpret_cast<Keyframe*>(lstLast(&early->keyframes))->frame = 9;
    addLayer(kSourceColour, 3);
    gComposition.editMode = 3;
    ASSERT_EQ(saveSettings(), 0);
    resetModuleState();
  }
  int requestersCancelled() const {
    return hostSession().lastLogText.find("has no answer") != std::string::npos ? 1 : 0;
  }

  std::string home;
  int64_t liveAtStart = 0;
};

TEST_F(EditorLifecycle, UnusableLengthsAreRefusedWithAMessage) {
  for (uint32_t fields : {0u, 2u, 3u}) {
    SCOPED_TRACE(fields);
    hostSession().lastLogText.clear();
    const OperatorContext c = context(fields);
    EXPECT_EQ(openEditor(&c), -1);
    EXPECT_EQ(requestersCancelled(), 1);  // the message was shown (headless: nobody answers)
    closeEditor();
  }
}

TEST_F(EditorLifecycle, OpensWithEverythingAndReleasesItAgain) {
  saveComposition(100);
  const OperatorContext c = context(200);
  hostSession().lastLogText.clear();
  ASSERT_EQ(openEditor(&c), 0);
  EXPECT_EQ(requestersCancelled(), 0);  // same length: nothing asked
  for (const char* dir : {"prefs", "archives/comp", "archives/move"})
    EXPECT_TRUE(fs::is_directory(home + "/programs/montavo3/" + dir)) << dir;
  EXPECT_NE(gEditor.strings, nullptr);
  EXPECT_NE(gEditor.images, nullptr);
  EXPECT_NE(gEditor.queue, nullptr);
  EXPECT_NE(gRender.borderBrush, nullptr);
  EXPECT_EQ(gComposition.frameWidth, 720);
  EXPECT_EQ(gComposition.frameHeight, 576);
  EXPECT_EQ(gComposition.effectFrames, 100u);
  EXPECT_EQ(gComposition.editMode, 3);  // the file's tool, not the opening default
  EXPECT_EQ(gComposition.modified, 0);
  EXPECT_EQ(lstCount(&gComposition.layers), 2);
  EXPECT_EQ(gOverlay.overlayLineWidth, 4);  // the headless screen is 1920 wide
  EXPECT_EQ(gOverlay.dashLength, 20);
  pushUndo();
  closeEditor();
  EXPECT_EQ(lstCount(&gComposition.layers), 0);
  EXPECT_EQ(lstCount(&gUndo.undoHistory), 0);
  EXPECT_EQ(gEditor.strings, nullptr);
  EXPECT_EQ(gEditor.images, nullptr);
}

TEST_F(EditorLifecycle, AShorterEffectAsksHowToCut) {
  saveComposition(100);
  std::string error;
  ASSERT_TRUE(guiRunScriptText("click \"Cut time off the start\"\nanswer ok\n", &error)) << error;
  const OperatorContext c = context(160);  // 80 frames
  ASSERT_EQ(openEditor(&c), 0);
  // Cut at the start: the layer that ended on frame 9 is gone, the other moved.
  ASSERT_EQ(lstCount(&gComposition.layers), 1);
  const auto* layer = reinterpret_cast<Layer*>(lstFirst(&gComposition.layers));
  EXPECT_EQ(layer->startFrame, 0);
  EXPECT_EQ(layer->endFrame, 79);
  EXPECT_EQ(gComposition.currentLayer, layer);
  EXPECT_EQ(gComposition.currentKeyframe, reinterpret_cast<Keyframe*>(lstFirst(&layer->keyframes)));
  EXPECT_EQ(gComposition.modified, 1);
}

TEST_F(EditorLifecycle, ALongerEffectLeftUnansweredAdaptsInProportion) {
  saveComposition(100);
  const OperatorContext c = context(400);  // 200 frames
  ASSERT_EQ(openEditor(&c), 0);
  EXPECT_EQ(requestersCancelled(), 1);
  const auto* early = reinterpret_cast<Layer*>(lstFirst(&gComposition.layers));
  EXPECT_EQ(early->endFrame, 18);  // 9 x 2
  const auto* whole = reinterpret_cast<Layer*>(lstLast(&gComposition.layers));
  EXPECT_EQ(whole->endFrame, 199);
}

TEST_F(EditorLifecycle, ACurrentKeyOutsideTheFrameZoomsOut) {
  fs::create_directories(home + "/programs/montavo3/prefs");
  useFrame(720, 576, 50);
  applyDefaultOptions(&gComposition);
  Layer* layer = addLayer(kSourceColour, 1);
  auto* key = reinterpret_cast<Keyframe*>(lstFirst(&layer->keyframes));
  key->x = 800;
  gComposition.currentLayer = layer;
  gComposition.currentKeyframe = key;
  ASSERT_EQ(saveSettings(), 0);
  resetModuleState();
  const OperatorContext c = context(100);
  ASSERT_EQ(openEditor(&c), 0);
  EXPECT_EQ(gEditor.zoomedOut, 1);
}

}  // namespace
