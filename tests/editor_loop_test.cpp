// The editor's main loop: opening and leaving through the edit action, the dispatch of
// messages, the slider protocol with its undo step, the key at the current frame, the
// zoom that keeps the selection in sight and the draining of key repeats.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/session.h"
#include "editor/change.h"
#include "editor/editor_loop.h"
#include "editor/keep_in_frame.h"
#include "editor/key_repeats.h"
#include "editor/loop_state.h"
#include "editor/select_key.h"
#include "entry/actions.h"
#include "gui/gui_host.h"
#include "gui/gui_state.h"
#include "gui/headless.h"
#include "host/msgq.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "operator.h"
#include "splpath.h"
#include "support/composition_fixture.h"
#include "support/demo_project.h"
#include "support/gui_fixture.h"
#include "support/key_fixture.h"
#include "support/preview_fixture.h"
#include "support/test_home.h"

namespace {

// The edit action on a headless screen, driven by script steps; whatever the script
// leaves undone, the headless GUI ends with a close message.
class EditorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    guiReset();
    HostSession& s = hostSession();
    s.screenWidth = 960;
    s.screenHeight = 540;
    s.format.width = 720;
    s.format.height = 576;
    s.scenes = {{0x1001, "One", "pattern:bars", 100}};
    s.activeScene = 0x1001;
    liveAtStart = s.liveImages;
  }
  void TearDown() override {
    guiHeadlessWatch(nullptr);
    EXPECT_EQ(guiState().refreshHolds, 0);
    EXPECT_TRUE(guiState().requests.empty());
    EXPECT_EQ(hostSession().liveImages, liveAtStart);
    guiReset();
    resetOperatorState(&testState);
  }

  OperatorContext context() const {
    OperatorContext c;
    std::memset(&c, 0, sizeof c);
    c.action = kActionEdit;
    c.lengthFields = 2 * static_cast<uint32_t>(hostSession().effect.frames);
    c.operatorHandle = 1;
    c.sceneField = 1;
    return c;
  }
  // Runs the edit action with the script; `watch` sees the editor after every step.
  int32_t edit(const std::string& script, std::function<void(const GuiScriptStep&)> watch = nullptr) {
    std::string error;
    EXPECT_TRUE(guiRunScriptText(script, &error)) << error;
    guiHeadlessWatch(std::move(watch));
    const OperatorContext c = context();
    const int32_t result = editAction(&testState, &c);
    EXPECT_EQ(guiScriptStepsLeft(), 0);
    EXPECT_EQ(guiScriptErrors(), 0);
    return result;
  }

  int64_t liveAtStart = 0;
};

TEST_F(EditorRun, LeavingWithoutAChangeKeepsModifiedAndTellsTheHostOnce) {
  int32_t stepsSeen = 0;
  EXPECT_EQ(edit("key Enter\nwheel 2\nclick 5 5\n", [&](const GuiScriptStep&) {
              ++stepsSeen;
              // Open all along: its screen is the full-screen request's panel.
              EXPECT_NE(testState.editor.editorScreen, nullptr);
              EXPECT_EQ(guiState().refreshHolds, 0);
            }),
            0);
  EXPECT_EQ(stepsSeen, 3);
  EXPECT_EQ(testState.composition.modified, 0);
  EXPECT_EQ(hostSession().keepRenderedResultCalls, 1);
  EXPECT_GT(guiHeadlessPresents(), 0);
  EXPECT_EQ(testState.editor.editorScreen, nullptr);
}

TEST_F(EditorRun, OpensOnTheDemoWithEveryPathBuiltAndTheSelectedKeysFrame) {
  ASSERT_FALSE(openDemoProject(&testState, MO3_SOURCE_DIR, MO3_BINARY_PATH, testFolder()).empty());
  resetOperatorState(&testState);  // the edit action loads the project itself
  hostSession().screenWidth = 960;
  hostSession().screenHeight = 540;
  liveAtStart = hostSession().liveImages;
  int32_t layers = 0;
  EXPECT_EQ(edit("wheel 1\n", [&](const GuiScriptStep&) {
              const Composition& c = testState.composition;
              for (ListNode* n = lstFirst(&c.layers); n; n = lstNext(n), ++layers)
                EXPECT_NE(asLayer(n)->path, nullptr);
              ASSERT_NE(c.currentKeyframe, nullptr);
              EXPECT_EQ(c.currentFrame, nodeTime(c.currentLayer, c.currentKeyframe));
            }),
            0);
  EXPECT_GT(layers, 1);
  EXPECT_EQ(testState.composition.modified, 0);
  EXPECT_EQ(hostSession().keepRenderedResultCalls, 1);
}

// A request without a live queue cannot be made: the loop gives up before it changes
// anything and releases the screen.
TEST(EditorLoopStart, ARequestThatCannotBeCreatedLeavesTheCompositionAndTheScreen) {
  freshTestHome();
  guiReset();
  useFrame(720, 576, 50);
  applyDefaultOptions(&testState.composition);
  Layer* layer = layerWithKeys(kSourceColour, 0, 49, {0, kPoint, 49});
  testState.composition.currentLayer = layer;
  testState.composition.currentKeyframe = firstKey(layer);
  testState.composition.currentFrame = 7;
  UndoSnapshot* before = takeUndoSnapshot(&testState);
  ASSERT_NE(before, nullptr);
  testState.editor.queue = nullptr;
  EXPECT_EQ(runEditor(&testState), -1);
  EXPECT_TRUE(snapshotMatches(&testState, before));
  EXPECT_EQ(layer->path, nullptr);
  EXPECT_EQ(testState.composition.currentFrame, 7);
  EXPECT_EQ(testState.editor.editorScreen, nullptr);
  EXPECT_EQ(guiState().refreshHolds, 0);
  EXPECT_TRUE(guiState().requests.empty());
  freeUndoSnapshot(before);
  resetOperatorState(&testState);
  guiReset();
}

// The slider protocol on the first key's opacity, over the preview of two layers.
class SliderProtocol : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    addLayer(kSourceColour, 2);
    Layer* layer = addLayer(kSourceColour, 2);
    select(layer);
    firstKey(layer)->opacity = 200;
  }
  void TearDown() override {
    EXPECT_EQ(testState.editor.dragUnderlay, nullptr);
    PreviewTest::TearDown();
  }
  static void storeOpacity(OperatorState* state, int32_t value) {
    state->composition.currentKeyframe->opacity = value;
  }
  void send(uint16_t event, int32_t value) {
    UgMessage m{};
    m.kind = kUgMsgGadget;
    m.gadget.element = 77;
    m.gadget.event = event;
    m.gadget.value = value;
    runSliderProtocol(&testState, &loop, m, storeOpacity);
  }
  int32_t opacity() const { return testState.composition.currentKeyframe->opacity; }
  static int32_t undoSteps() { return lstCount(&testState.undo.undoHistory); }
  // A full history, so that a stray push would cost its oldest step.
  static ListNode* fillHistory() {
    for (int i = 0; i < kUndoDepth; ++i) pushUndo(&testState);
    return lstFirst(&testState.undo.undoHistory);
  }

  EditorLoop loop{};
};

TEST_F(SliderProtocol, ADragIsOneUndoStepThatBringsTheOldValueBack) {
  send(kUgEventPressed, 200);
  EXPECT_EQ(loop.sliderHeld, 1);
  EXPECT_NE(testState.editor.dragUnderlay, nullptr);
  send(kUgEventChanged, 150);
  send(kUgEventChanged, 100);
  EXPECT_EQ(opacity(), 100);
  EXPECT_EQ(undoSteps(), 0);  // nothing pushed while held
  EXPECT_EQ(testState.composition.modified, 0);
  send(kUgEventReleased, 90);
  EXPECT_EQ(loop.sliderHeld, 0);
  EXPECT_EQ(opacity(), 90);
  EXPECT_EQ(testState.composition.modified, 1);
  ASSERT_EQ(undoSteps(), 1);
  ASSERT_EQ(restoreUndo(&testState), 0);
  EXPECT_EQ(opacity(), 200);
}

TEST_F(SliderProtocol, ACancelledOrUnchangedDragCostsNoStepOfAFullHistory) {
  ListNode* oldest = fillHistory();
  send(kUgEventPressed, 200);
  send(kUgEventChanged, 10);
  send(kUgEventCancelled, 200);
  EXPECT_EQ(opacity(), 200);
  EXPECT_EQ(loop.sliderHeld, 0);
  // Pressed, moved and brought back to where it was: released on the old value.
  send(kUgEventPressed, 200);
  send(kUgEventChanged, 120);
  send(kUgEventReleased, 200);
  EXPECT_EQ(opacity(), 200);
  EXPECT_EQ(testState.composition.modified, 0);
  EXPECT_EQ(undoSteps(), kUndoDepth);
  EXPECT_EQ(lstFirst(&testState.undo.undoHistory), oldest);
}

TEST_F(SliderProtocol, ATrackClickIsAStepOnlyWhenItChangesTheValue) {
  ListNode* oldest = fillHistory();
  send(kUgEventChanged, 200);  // the value the key has
  EXPECT_EQ(testState.composition.modified, 0);
  EXPECT_EQ(lstFirst(&testState.undo.undoHistory), oldest);
  send(kUgEventChanged, 180);
  EXPECT_EQ(opacity(), 180);
  EXPECT_EQ(testState.composition.modified, 1);
  EXPECT_EQ(undoSteps(), kUndoDepth);
  EXPECT_NE(lstFirst(&testState.undo.undoHistory), oldest);
  // The same value again after an undo is a change again: it is compared with the key,
  // not with the slider's last value.
  ASSERT_EQ(restoreUndo(&testState), 0);
  ASSERT_EQ(opacity(), 200);
  send(kUgEventChanged, 180);
  EXPECT_EQ(opacity(), 180);
  EXPECT_EQ(undoSteps(), kUndoDepth);
}

TEST_F(PreviewTest, KeyAtFrameFollowsNodeTimesAcrossTheLayersRange) {
  Layer* layer = layerWithKeys(kSourceColour, 5, 30, {5, 15, kPoint, 30});
  Keyframe* nodes[4];
  int i = 0;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) nodes[i++] = asKey(n);
  nodes[2]->x = 325;  // halfway along the straight span from frame 15 to frame 30
  nodes[2]->y = 200;
  select(layer);
  const int32_t pointTime = pathPointFrame(layer, nodes[2]);
  ASSERT_GT(pointTime, 16);
  ASSERT_LT(pointTime, 30);
  const struct {
    int32_t frame;
    int node;
  } cases[] = {{0, 0},  {5, 0},  {14, 0}, {15, 1},        {pointTime - 1, 1},
               {pointTime, 2}, {29, 2}, {30, 3}, {40, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    testState.composition.currentKeyframe = nodes[c.node == 0 ? 3 : 0];
    testState.composition.currentFrame = c.frame;
    EXPECT_TRUE(selectKeyAtFrame(&testState));
    EXPECT_EQ(testState.composition.currentKeyframe, nodes[c.node]);
  }
  EXPECT_EQ(nodeTime(layer, nodes[2]), pointTime);
  testState.composition.currentKeyframe = nodes[2];
  frameFromCurrentKey(&testState);
  EXPECT_EQ(testState.composition.currentFrame, pointTime);

  testState.composition.currentLayer = nullptr;
  testState.composition.currentKeyframe = nullptr;
  testState.composition.currentFrame = 12;
  EXPECT_FALSE(selectKeyAtFrame(&testState));
  frameFromCurrentKey(&testState);  // no layer: the frame stays
  EXPECT_EQ(testState.composition.currentFrame, 12);
}

TEST_F(PreviewTest, AKeyOutsideTheFrameZoomsOutOnceAndRebuildsThePaths) {
  Layer* layer = layerWithKeys(kSourceColour, 0, 99, {0, 99});
  select(layer);
  const double scaleBefore = testState.previewGeometry.scaleX;
  const int32_t cases[][2] = {{0, 0}, {1919, 1079}, {-1, 500}, {1920, 500}, {500, -2}, {500, 1080}};
  for (const auto& xy : cases) {
    SCOPED_TRACE(::testing::Message() << xy[0] << ", " << xy[1]);
    testState.editor.zoomedOut = 0;
    firstKey(layer)->x = static_cast<int16_t>(xy[0]);
    firstKey(layer)->y = static_cast<int16_t>(xy[1]);
    const bool outside = xy[0] < 0 || xy[0] >= 1920 || xy[1] < 0 || xy[1] >= 1080;
    EXPECT_EQ(keepKeyInFrame(&testState), outside);
    EXPECT_EQ(testState.editor.zoomedOut, outside ? 1 : 0);
  }
  // The paths were built for the zoomed-out geometry, at a third of the scale.
  EXPECT_DOUBLE_EQ(testState.previewGeometry.scaleX, 3 * scaleBefore);
  EXPECT_FALSE(keepKeyInFrame(&testState));  // zoomed out already
  EXPECT_EQ(testState.editor.zoomedOut, 1);
}

// Key messages straight from the toolkit's queue, as a held cursor key leaves them.
TEST_F(GuiTest, DrainingDropsRepeatsOfTheKeyAndHandsOnTheFirstOtherMessage) {
  UgMessage first;
  UgMessage next;
  EXPECT_FALSE(drainKeyRepeats(kUgKeyRight, &next));  // nothing waiting: no wait either

  // A burst of presses, then the release: the release ends the draining.
  GuiInput press;
  press.kind = GuiInputKind::kKeyDown;
  press.key = kUgKeyRight;
  for (int i = 0; i < 4; ++i) guiInject(press);
  GuiInput release = press;
  release.kind = GuiInputKind::kKeyUp;
  guiInject(release);
  ASSERT_EQ(ugMsgQReceive(&first, 0), kUgMessageSize);
  ASSERT_TRUE(drainKeyRepeats(kUgKeyRight, &next));
  EXPECT_EQ(next.kind, kUgMsgKey);
  EXPECT_NE(next.key.qualifier & kUgQualifierKeyUp, 0u);
  EXPECT_TRUE(drain().empty());

  // Another key within the burst is not a repeat: it comes back, and what follows it
  // stays queued.
  guiInject(press);
  guiInject(press);
  GuiInput other = press;
  other.key = kUgKeyConfirm;
  guiInject(other);
  guiInject(press);
  ASSERT_EQ(ugMsgQReceive(&first, 0), kUgMessageSize);
  ASSERT_TRUE(drainKeyRepeats(kUgKeyRight, &next));
  EXPECT_EQ(next.kind, kUgMsgKey);
  EXPECT_EQ(next.key.code, kUgKeyConfirm);
  const std::vector<UgMessage> left = drain();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].key.code, kUgKeyRight);
}

}  // namespace
