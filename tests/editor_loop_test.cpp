// The editor's main loop: opening and leaving through the edit action, the dispatch of
// messages, the slider protocol with its undo step, the key at the current frame, the
// zoom that keeps the selection in sight and the draining of key repeats.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/session.h"
#include "editor/change.h"
#include "editor/editor_loop.h"
#include "editor/keep_in_frame.h"
#include "editor/key_repeats.h"
#include "editor/loop_state.h"
#include "editor/select_key.h"
#include "entry/actions.h"
#include "gui/elements.h"
#include "gui/gui_host.h"
#include "gui/gui_state.h"
#include "gui/headless.h"
#include "host/msgq.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "operator.h"
#include "settings/settings_file.h"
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
  int32_t edit(const std::string& script, std::function<void(const GuiScriptStep&)> watch = nullptr,
               int32_t stepsLeft = 0) {
    std::string error;
    EXPECT_TRUE(guiRunScriptText(script, &error)) << error;
    guiHeadlessWatch(std::move(watch));
    const OperatorContext c = context();
    const int32_t result = editAction(&testState, &c);
    EXPECT_EQ(guiScriptStepsLeft(), stepsLeft);
    EXPECT_EQ(guiScriptErrors(), 0);
    guiReset();  // no step is left for the next run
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
              EXPECT_GT(guiHeadlessPresents(), 0);  // the preview and the panel were shown
            }),
            0);
  EXPECT_EQ(stepsSeen, 3);
  EXPECT_EQ(testState.composition.modified, 0);
  EXPECT_EQ(hostSession().keepRenderedResultCalls, 1);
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

bool disabled(UgElementHandle handle) {
  const GuiGadget* g = guiGadget(handle);
  return g && g->disabled;
}

// Watches the steps of a script one by one: the check of step n sees what the steps
// before it did, since the loop takes a step's input only after the watcher has run.
std::function<void(const GuiScriptStep&)> byStep(int32_t* step, std::function<void(int32_t)> check) {
  return [step, check](const GuiScriptStep&) { check(++*step); };
}

TEST_F(EditorRun, OpensOnAnEmptyCompositionWithEveryLayerGadgetDisabled) {
  const TabPageGadgets& p = testState.editor.gadgets.page;
  // Tab by tab, every gadget that works on a layer or a key.
  const std::vector<std::vector<const UgElementHandle*>> layerGadgets = {
      {&p.deleteLayerButton, &p.copyLayerButton, &p.sourceTypePopup, &p.layerSourceButton,
       &p.screenBlendBox, &p.hidePictureBox, &p.captionTextField, &p.captionOnBox, &p.captionFitBox,
       &p.captionPositionPopup, &p.fontButton, &p.styleButton, &p.captionSizeSlider},
      {&p.borderBox, &p.borderTypePopup, &p.borderSourceButton, &p.borderWidthSlider, &p.shadowBox,
       &p.shadowColourButton, &p.shadowDirectionPopup, &p.shadowDistanceSlider, &p.shadowBlurSlider,
       &p.maskBox, &p.maskSourceButton, &p.pasteLookButton, &p.softEdgeSlider},
      {&p.startFrameSlider, &p.endFrameSlider, &p.movePathButton, &p.pathToolsButton,
       &p.pickLayerButton, &p.clearPathButton, &p.addKeyButton, &p.deleteKeyButton, &p.moveKeyButton,
       &p.straightBox, &p.keyFrameSlider, &p.easeOutPopup, &p.easeInPopup},
      {&p.keyMoveButton, &p.cropButton, &p.keySizeButton, &p.keepAspectBox, &p.keyRotateButton,
       &p.fullFrameButton, &p.opacitySlider, &p.copyKeyButton, &p.pasteKeyButton, &p.angleSlider,
       &p.turnDirectionPopup, &p.extraTurnsSlider},
  };
  int32_t step = 0;
  EXPECT_EQ(edit("click \"Layer\"\nclick \"Look\"\nclick \"Timing\"\nclick \"Keyframe\"\nmove 2 2\n",
                 byStep(&step, [&](int32_t n) {
                   ASSERT_NE(testState.editor.mainPanel, nullptr);
                   EXPECT_TRUE(disabled(testState.editor.gadgets.main.resetTabButton));
                   if (n == 1) return;
                   SCOPED_TRACE(n);
                   EXPECT_EQ(testState.composition.editMode, n);
                   if (n == 2) {
                     EXPECT_FALSE(disabled(p.addLayerButton));
                   }
                   for (const UgElementHandle* g : layerGadgets[n - 2]) {
                     EXPECT_NE(*g, kUgNoElement);
                     EXPECT_TRUE(disabled(*g));
                   }
                 })),
            0);
  EXPECT_EQ(step, 5);
  EXPECT_EQ(testState.composition.modified, 0);
}

TEST_F(EditorRun, SwitchingTabsRebuildsOnlyThePage) {
  MainPanelGadgets main{};
  TabPageGadgets page{};
  const UgPanel* panel = nullptr;
  int32_t step = 0;
  EXPECT_EQ(edit("click \"Look\"\nclick \"Look\"\nmove 2 2\n", byStep(&step, [&](int32_t n) {
              const EditorGadgets& g = testState.editor.gadgets;
              if (n == 1) {
                main = g.main;
                page = g.page;
                panel = testState.editor.mainPanel;
                EXPECT_NE(g.page.backgroundTypePopup, kUgNoElement);
                return;
              }
              EXPECT_EQ(std::memcmp(&main, &g.main, sizeof main), 0);
              EXPECT_EQ(testState.editor.mainPanel, panel);
              EXPECT_EQ(g.page.backgroundTypePopup, kUgNoElement);  // tab 1's page is gone
              EXPECT_EQ(guiGadget(page.backgroundTypePopup), nullptr);
              EXPECT_NE(g.page.borderBox, kUgNoElement);
              // The tab already shown: nothing is built again.
              if (n == 3) {
                EXPECT_EQ(std::memcmp(&page, &g.page, sizeof page), 0);
              }
              page = g.page;
            })),
            0);
  EXPECT_EQ(step, 3);
}

// The view switch on a composition with a layer (its key on frame 0) and without one:
// the time view starts at the current key, and stays where it was without a key.
TEST_F(EditorRun, TheTimeViewHasNoLayerNavigationAndItsRangeSlidersDisabled) {
  for (const bool withLayer : {false, true}) {
    SCOPED_TRACE(withLayer);
    if (withLayer) {
      useFrame(720, 576, 250);
      applyDefaultOptions(&testState.composition);
      Layer* layer = addLayer(kSourceColour, 2);
      testState.composition.currentLayer = layer;
      testState.composition.currentKeyframe = firstKey(layer);
      std::filesystem::create_directories(testState.home + "/programs/montavo3/prefs");
      ASSERT_EQ(saveSettings(&testState), 0);
      resetOperatorState(&testState);
    }
    int32_t step = 0;
    const MainPanelGadgets& m = testState.editor.gadgets.main;
    const TabPageGadgets& p = testState.editor.gadgets.page;
    EXPECT_EQ(edit("click \"Switch between the path view and the time view\"\nclick \"Timing\"\nmove 2 2\n",
                   byStep(&step, [&](int32_t n) {
                     if (n == 1) {
                       EXPECT_NE(m.firstLayerButton, kUgNoElement);
                       testState.composition.currentFrame = 40;
                       return;
                     }
                     EXPECT_EQ(testState.editor.editorView, 2);
                     EXPECT_EQ(testState.composition.currentFrame, withLayer ? 0 : 40);
                     for (UgElementHandle g : {m.firstLayerButton, m.prevLayerButton, m.nextLayerButton,
                                               m.lastLayerButton, m.layerToFrontButton, m.layerUpButton,
                                               m.layerDownButton, m.layerToBackButton})
                       EXPECT_EQ(g, kUgNoElement);
                     EXPECT_NE(m.timeSlider, kUgNoElement);
                     if (n < 3) return;
                     EXPECT_NE(p.startFrameSlider, kUgNoElement);
                     EXPECT_TRUE(disabled(p.startFrameSlider));
                     EXPECT_TRUE(disabled(p.endFrameSlider));
                   })),
              0);
    EXPECT_EQ(step, 3);
  }
}

TEST_F(EditorRun, TheCollapsedPanelHoldsItsTwoButtonsWhereverItIsPlaced) {
  int32_t step = 0;
  EXPECT_EQ(edit("move 2 2\nkey x\nkey y\nkey x\nmove 3 3\n", byStep(&step, [&](int32_t n) {
              const EditorState& e = testState.editor;
              ASSERT_NE(e.mainPanel, nullptr);
              UgRect r{};
              ugGetPanelRect(e.mainPanel, &r);
              const MainPanelGadgets& m = e.gadgets.main;
              if (n <= 2) {
                EXPECT_GT(r.y, 540 / 2);  // full, at the bottom
                return;
              }
              const bool collapsed = n != 5;
              EXPECT_EQ(e.panelCollapsed, collapsed ? 1 : 0);
              EXPECT_EQ(r.y > 540 / 2, n == 3);  // "y" moved it to the top
              if (!collapsed) {
                EXPECT_NE(m.tabs[0], kUgNoElement);
                EXPECT_NE(e.gadgets.page.backgroundTypePopup, kUgNoElement);
                return;
              }
              EXPECT_EQ(e.mainPanel->gadgets.size(), 2u);
              EXPECT_NE(m.collapseButton, kUgNoElement);
              EXPECT_NE(m.placeButton, kUgNoElement);
              MainPanelGadgets rest = m;
              rest.collapseButton = rest.placeButton = kUgNoElement;
              const MainPanelGadgets none{};
              EXPECT_EQ(std::memcmp(&rest, &none, sizeof rest), 0);
              EXPECT_EQ(e.gadgets.page.backgroundTypePopup, kUgNoElement);
            })),
            0);
  EXPECT_EQ(step, 5);
  EXPECT_EQ(testState.composition.modified, 0);
}

// A click on the exit button leaves as the window's close does: at once, with the
// step after it never run.
TEST_F(EditorRun, TheExitButtonLeavesAsACloseMessageDoes) {
  for (const bool byButton : {true, false}) {
    SCOPED_TRACE(byButton);
    hostSession().keepRenderedResultCalls = 0;
    int32_t step = 0;
    EXPECT_EQ(edit(byButton ? "move 2 2\nmove 3 3\n" : "close\nmove 3 3\n",
                   byStep(&step, [&](int32_t) {
                     if (byButton) {
                       ASSERT_TRUE(guiInjectClickOn(testState.editor.gadgets.main.exitButton));
                     }
                   }),
                   1),
              0);
    EXPECT_EQ(step, 1);
    EXPECT_EQ(testState.composition.modified, 0);
    EXPECT_EQ(hostSession().keepRenderedResultCalls, 1);
  }
}

// One colour layer with two keys, saved for the edit action to open on the keyframe
// tab of the path view, where the current key's handles are drawn.
class EditorDragRun : public EditorRun {
 protected:
  void SetUp() override {
    EditorRun::SetUp();
    hostSession().effect.frames = 100;  // the length it was saved for: nothing to ask
    useFrame(720, 576, 100);
    applyDefaultOptions(&testState.composition);
    Layer* layer = addLayer(kSourceColour, 2);
    testState.composition.currentLayer = layer;
    testState.composition.currentKeyframe = firstKey(layer);
    testState.composition.editMode = 5;
    std::filesystem::create_directories(testState.home + "/programs/montavo3/prefs");
    ASSERT_EQ(saveSettings(&testState), 0);
    resetOperatorState(&testState);
  }
  static const Keyframe* key() { return testState.composition.currentKeyframe; }
  // A move drag shows the value panel while it lasts.
  static bool dragging() { return testState.editor.valuePanel != nullptr; }
  // A press on the middle of the current key's move handle, where the preview drew it.
  static void pressMoveHandle() {
    const EditorState& e = testState.editor;
    const HandleRect& r = e.handles.moveHandleRect;
    ASSERT_NE(r.left, kEmptyHandle);
    guiInjectClick(e.previewScreenX + r.left + (r.right - r.left) / 2,
                   e.previewScreenY + r.top + (r.bottom - r.top) / 2);
  }
};

// The watcher runs after a step's input is queued and before the loop takes it, so
// each step's check sees what the steps before it did.
TEST_F(EditorDragRun, AMoveDragStepsOncePerPressAndOncePerBurstOfRepeats) {
  int32_t x0 = 0;
  int32_t step = 0;
  EXPECT_EQ(edit("move 1 1\nkey Right\nkey Right x5\nkey Enter\nmove 2 2\n",
                 [&](const GuiScriptStep&) {
                   ASSERT_NE(key(), nullptr);
                   switch (++step) {
                     case 1:
                       x0 = key()->x;
                       pressMoveHandle();
                       break;
                     case 2: EXPECT_TRUE(dragging()); break;
                     case 3: EXPECT_EQ(key()->x, x0 + 1); break;  // the release moved nothing
                     case 4: EXPECT_EQ(key()->x, x0 + 2); break;  // five presses, one step
                     case 5:
                       EXPECT_FALSE(dragging());
                       EXPECT_EQ(key()->x, x0 + 2);
                       EXPECT_EQ(lstCount(&testState.undo.undoHistory), 1);
                       break;
                   }
                 }),
            0);
  EXPECT_EQ(step, 5);
  EXPECT_EQ(testState.composition.modified, 1);
  EXPECT_EQ(hostSession().keepRenderedResultCalls, 0);
}

TEST_F(EditorDragRun, ACloseDuringADragCancelsItAndOnlyTheNextOneLeaves) {
  int32_t x0 = 0;
  int32_t step = 0;
  EXPECT_EQ(edit("move 1 1\nkey Right\nclose\nmove 3 3\nkey Escape\n",
                 [&](const GuiScriptStep&) {
                   ASSERT_NE(key(), nullptr);
                   switch (++step) {
                     case 1:
                       x0 = key()->x;
                       pressMoveHandle();
                       break;
                     case 3: EXPECT_EQ(key()->x, x0 + 1); break;
                     case 4:
                       EXPECT_FALSE(dragging());
                       EXPECT_EQ(key()->x, x0);
                       EXPECT_EQ(lstCount(&testState.undo.undoHistory), 0);
                       EXPECT_NE(testState.editor.editorScreen, nullptr);  // still open
                       break;
                   }
                 }),
            0);
  EXPECT_EQ(step, 5);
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
