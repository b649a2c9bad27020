// Opening and closing the editor: folders, resources, the host's facts, the messages
// for unusable lengths, the questions for a changed length, and the release of
// everything again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/session.h"
#include "format/settings_codec.h"
#include "geometry/preview_geometry.h"
#include "gui/gui_host.h"
#include "host/op.h"
#include "host/res.h"
#include "lifecycle/lifecycle.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "render/outline.h"
#include "settings/settings_file.h"
#include "support/composition_fixture.h"
#include "support/test_home.h"

namespace fs = std::filesystem;

namespace {

// Runs the editor's opening and closing on the one shared testState, against a host session with a
// single 720 x 576 scene and nobody to answer questions unless a script is queued. Most tests
// first write a composition to the settings file, clear the state and then open, so what they find
// afterwards came through the file. TearDown closes once more, compares the host's live picture
// count with the one taken in SetUp, and only then resets the state. A picture that closing leaves
// behind therefore shows up before the reset could release it.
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
    closeEditor(&testState);
    EXPECT_EQ(hostSession().liveImages, liveAtStart);
    EXPECT_EQ(testState.editor.queue, nullptr);
    EXPECT_EQ(testState.render.borderBrush, nullptr);
    guiReset();
    resetOperatorState(&testState);
  }

  // The length is given in fields, two to a frame, so context(200) asks for 100 frames. The record
  // is zeroed first, so members not set here read as 0.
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
    applyDefaultOptions(&testState.composition);
    // The layer spans the whole effect when added, so both its end and its last key have to be
    // moved to frame 9.
    Layer* early = addLayer(kSourceColour, 2);
    early->endFrame = 9;
    reinterpret_cast<Keyframe*>(lstLast(&early->keyframes))->frame = 9;
    addLayer(kSourceColour, 3);
    testState.composition.editMode = 3;
    // A failed ASSERT leaves only this helper, and the calling test would carry on.
    ASSERT_EQ(saveSettings(&testState), 0);
    // Without this reset the next open could find the layers still in memory instead of reading
    // them from the file.
    resetOperatorState(&testState);
  }
  // A flag, not a count: two unanswered questions also give 1. It reads the log text as it stands,
  // so a caller that has to tell a new message from an older one clears the text first.
  int requestersCancelled() const {
    return hostSession().lastLogText.find("has no answer") != std::string::npos ? 1 : 0;
  }

  std::string home;
  int64_t liveAtStart = 0;
};

TEST_F(EditorLifecycle, UnusableLengthsAreRefusedWithAMessage) {
  // No field at all, exactly one frame, and one and a half frames: none reaches two whole frames.
  for (uint32_t fields : {0u, 2u, 3u}) {
    SCOPED_TRACE(fields);
    hostSession().lastLogText.clear();
    const OperatorContext c = context(fields);
    EXPECT_EQ(openEditor(&testState, &c), -1);
    EXPECT_EQ(requestersCancelled(), 1);  // the message was shown (headless: nobody answers)
    // Closing must also work after a refused open, and TearDown then closes yet again.
    closeEditor(&testState);
  }
}

TEST_F(EditorLifecycle, OpensWithEverythingAndReleasesItAgain) {
  saveComposition(100);
  // 200 fields are the 100 frames the composition was saved with, so there is no length to adapt.
  const OperatorContext c = context(200);
  hostSession().lastLogText.clear();
  ASSERT_EQ(openEditor(&testState, &c), 0);
  EXPECT_EQ(requestersCancelled(), 0);  // same length: nothing asked
  // saveComposition has already made prefs, so the two archive folders are the ones that tell
  // something about opening.
  for (const char* dir : {"prefs", "archives/comp", "archives/move"})
    EXPECT_TRUE(fs::is_directory(home + "/programs/montavo3/" + dir)) << dir;
  EXPECT_NE(testState.editor.strings, nullptr);
  EXPECT_NE(testState.editor.images, nullptr);
  EXPECT_NE(testState.editor.queue, nullptr);
  EXPECT_NE(testState.render.borderBrush, nullptr);
  EXPECT_EQ(testState.composition.frameWidth, 720);
  EXPECT_EQ(testState.composition.frameHeight, 576);
  EXPECT_EQ(testState.composition.effectFrames, 100u);
  EXPECT_EQ(testState.composition.editMode, 3);  // the file's tool, not the opening default
  EXPECT_EQ(testState.composition.modified, 0);
  EXPECT_EQ(lstCount(&testState.composition.layers), 2);
  EXPECT_EQ(testState.overlay.overlayLineWidth, 4);  // the headless screen is 1920 wide
  EXPECT_EQ(testState.overlay.dashLength, 20);
  // Gives closing a history to release; the empty undo list checked below would otherwise prove
  // nothing.
  pushUndo(&testState);
  closeEditor(&testState);
  EXPECT_EQ(lstCount(&testState.composition.layers), 0);
  EXPECT_EQ(lstCount(&testState.undo.undoHistory), 0);
  EXPECT_EQ(testState.editor.strings, nullptr);
  EXPECT_EQ(testState.editor.images, nullptr);
}

TEST_F(EditorLifecycle, ResetReleasesEverythingTheRecordHolds) {
  // Every part of the record in use at once: an open editor with a history, render
  // tables, a frozen drag picture, changed answers and a zoomed-out geometry.
  saveComposition(100);
  const OperatorContext c = context(200);
  ASSERT_EQ(openEditor(&testState, &c), 0);
  OperatorState& s = testState;
  ASSERT_EQ(pushUndo(&s), 0);
  ASSERT_EQ(pushRedo(&s), 0);
  s.module.editorOpen = 1;
  s.module.hostPreviewWidth = 360;
  s.editor.zoomedOut = 1;
  s.editor.editorView = 2;
  s.editor.timeSliderHeld = 1;
  // Held by the state but not by opening, so the live picture count only returns to its start if
  // the reset frees this one too.
  s.editor.dragSourcePicture = opAllocImage(8, 6, kImageYUVA, 0);
  // Both tables come from calloc, so they have to be released with free. The handles in this one
  // are null, as for layers without an animation.
  s.render.animHandles = static_cast<TxAnim**>(std::calloc(2, sizeof(TxAnim*)));
  s.render.animHandleCount = 2;
  s.render.textSizes = static_cast<int32_t*>(std::calloc(2, sizeof(int32_t)));
  s.render.textSizeCount = 2;
  s.render.playbackMode = 2;
  // A second image table beside the editor's own, so the reset has two to release.
  s.render.images = resLoadImages("montavo3");
  // Both answers are set to the opposite of their defaults, 1 and 0. Merely zeroing the record
  // would leave the first one wrong.
  s.answers.pasteLookBorder = 0;
  s.answers.pasteKeyPosition = 1;
  // Has to come after zoomedOut is set, which gives the divisor of 3 that the reset must clear.
  computePreviewGeometry(&s);
  ASSERT_EQ(s.previewGeometry.zoomDivisor, 3);
  ASSERT_NE(hostSession().liveImages, liveAtStart);

  // Called while the editor is still open, so the reset cannot count on closeEditor having run.
  resetOperatorState(&s);

  EXPECT_EQ(hostSession().liveImages, liveAtStart);
  EXPECT_EQ(lstCount(&s.composition.layers), 0);
  EXPECT_EQ(s.composition.currentLayer, nullptr);
  EXPECT_EQ(s.composition.currentKeyframe, nullptr);
  EXPECT_EQ(s.composition.frameWidth, 0);
  EXPECT_EQ(s.composition.settingsPath[0], 0);
  EXPECT_EQ(lstCount(&s.undo.undoHistory), 0);
  EXPECT_EQ(lstCount(&s.undo.redoHistory), 0);
  EXPECT_EQ(s.module.editorOpen, 0);
  EXPECT_EQ(s.module.hostPreviewWidth, 0);
  EXPECT_EQ(s.editor.zoomedOut, 0);
  EXPECT_EQ(s.editor.editorView, 0);
  EXPECT_EQ(s.editor.timeSliderHeld, 0);
  EXPECT_EQ(s.editor.strings, nullptr);
  EXPECT_EQ(s.editor.images, nullptr);
  EXPECT_EQ(s.editor.queue, nullptr);
  EXPECT_EQ(s.editor.dragSourcePicture, nullptr);
  EXPECT_EQ(s.render.animHandles, nullptr);
  EXPECT_EQ(s.render.textSizes, nullptr);
  EXPECT_EQ(s.render.borderBrush, nullptr);
  EXPECT_EQ(s.render.images, nullptr);
  EXPECT_EQ(s.render.playbackMode, 0);
  EXPECT_EQ(s.answers.pasteLookBorder, 1);
  EXPECT_EQ(s.answers.pasteKeyPosition, 0);
  EXPECT_EQ(s.overlay.overlayLineWidth, 0);
  EXPECT_EQ(s.previewGeometry.zoomDivisor, 0);
  EXPECT_EQ(s.home, home);  // the host's folder, not the operator's state
}

TEST_F(EditorLifecycle, AShorterEffectAsksHowToCut) {
  saveComposition(100);
  std::string error;
  // The question comes up inside openEditor, so the answers must be queued before that call.
  ASSERT_TRUE(guiRunScriptText("click \"Cut time off the start\"\nanswer ok\n", &error)) << error;
  const OperatorContext c = context(160);  // 80 frames
  ASSERT_EQ(openEditor(&testState, &c), 0);
  // Cut at the start: the layer that ended on frame 9 is gone, the other moved.
  ASSERT_EQ(lstCount(&testState.composition.layers), 1);
  const auto* layer = reinterpret_cast<Layer*>(lstFirst(&testState.composition.layers));
  EXPECT_EQ(layer->startFrame, 0);
  // Going from 100 to 80 frames cuts 20 off the start: 99 - 20 = 79, while the other layer's last
  // frame 9 lies wholly within the cut.
  EXPECT_EQ(layer->endFrame, 79);
  // The current layer and key must point into what survived, not at the layer that was removed.
  EXPECT_EQ(testState.composition.currentLayer, layer);
  EXPECT_EQ(testState.composition.currentKeyframe,
            reinterpret_cast<Keyframe*>(lstFirst(&layer->keyframes)));
  EXPECT_EQ(testState.composition.modified, 1);
}

TEST_F(EditorLifecycle, ALongerEffectLeftUnansweredAdaptsInProportion) {
  saveComposition(100);
  const OperatorContext c = context(400);  // 200 frames
  ASSERT_EQ(openEditor(&testState, &c), 0);
  // No script is queued, so the question goes unanswered, yet opening succeeds.
  EXPECT_EQ(requestersCancelled(), 1);
  const auto* early = reinterpret_cast<Layer*>(lstFirst(&testState.composition.layers));
  EXPECT_EQ(early->endFrame, 18);  // 9 x 2
  const auto* whole = reinterpret_cast<Layer*>(lstLast(&testState.composition.layers));
  // Plain scaling would give 99 x 2 = 198 and leave the last frame bare; a layer that reached the
  // end still reaches it.
  EXPECT_EQ(whole->endFrame, 199);
}

TEST_F(EditorLifecycle, ACurrentKeyOutsideTheFrameZoomsOut) {
  fs::create_directories(home + "/programs/montavo3/prefs");
  useFrame(720, 576, 50);
  applyDefaultOptions(&testState.composition);
  Layer* layer = addLayer(kSourceColour, 1);
  auto* key = reinterpret_cast<Keyframe*>(lstFirst(&layer->keyframes));
  // Beyond the right edge of the 720 wide frame, where the editor could not show the key at normal
  // size.
  key->x = 800;
  // The key has to be the current one when saved, since the zoom is chosen from the current key
  // after loading.
  testState.composition.currentLayer = layer;
  testState.composition.currentKeyframe = key;
  ASSERT_EQ(saveSettings(&testState), 0);
  resetOperatorState(&testState);
  const OperatorContext c = context(100);
  ASSERT_EQ(openEditor(&testState, &c), 0);
  EXPECT_EQ(testState.editor.zoomedOut, 1);
}

}  // namespace
