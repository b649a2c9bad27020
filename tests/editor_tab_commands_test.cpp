// The look, timing, keyframe and extras tabs' commands, called as the editor's loop
// calls them with a gadget message, the requesters they open answered by script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/commands/commands.h"
#include "editor/loop_state.h"
#include "format/settings_codec.h"
#include "gui/gui_host.h"
#include "host/res.h"
#include "key_nodes.h"
#include "lifecycle/host_facts.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "preview/preview.h"
#include "support/composition_fixture.h"
#include "support/gui_fixture.h"
#include "support/key_fixture.h"
#include "support/test_home.h"

namespace {

// Drives the command functions behind four editor tabs with hand-made gadget messages and checks
// what they leave in the layer, its keys, the undo history and the modified flag. Tests share the
// global testState: a layer is added and made current with select(), a script for any requester is
// handed over with answer(), and then send() or slide() delivers the messages. The script must be
// in place before the message, because the requester opens and closes inside the command.
// expectScriptDone() afterwards shows that the requesters used up the script without errors.
class TabCommands : public GuiTest {
 protected:
  // The 720 x 576 frame and 100-frame effect set here are behind many expected numbers below: the
  // centre is 360, 288, the last frame is 99, and mirroring left to right turns x into 720 - x.
  void SetUp() override {
    GuiTest::SetUp();
    useFrame(720, 576, 100);
    testState.editor.strings = resLoadStrings("montavo3");
    // Adding a key works differently in the path view and the time view, so a test that needs the
    // time view switches to it after this.
    testState.editor.editorView = kPathView;
    // Handles as the panel would give them; every gadget its own.
    auto* handles = reinterpret_cast<UgElementHandle*>(&testState.editor.gadgets.page);
    // The gadget struct is filled as if it were an array of handles, which works while it holds
    // nothing but UgElementHandle fields. The field at index 2 gets 1002, so a message's element
    // number identifies one gadget.
    for (size_t i = 0; i < sizeof(TabPageGadgets) / sizeof(UgElementHandle); ++i)
      handles[i] = static_cast<UgElementHandle>(1000 + i);
  }
  void TearDown() override {
    resFreeStrings(testState.editor.strings);
    // Cleared so that the state holds no pointer to freed strings while resetOperatorState and the
    // base fixture's TearDown run.
    testState.editor.strings = nullptr;
    resetOperatorState(&testState);
    GuiTest::TearDown();
  }

  // The layer made current with the node at `index`, and its path built.
  Layer* select(Layer* layer, int32_t index) {
    // The path is built from the keys as they are at this moment, so a test that needs particular
    // angles or positions in the path sets them before calling this. `index` counts path points as
    // well as timed keys.
    Composition& c = testState.composition;
    c.currentLayer = layer;
    c.currentKeyframe = nodeAt(layer, index);
    c.currentFrame = c.currentKeyframe->frame;
    rebuildAllPaths(&testState);
    return layer;
  }

  // Sends the gadget's message to every command group of the four tabs, as the loop
  // does; exactly one of them must take it.
  void send(UgElementHandle element, int32_t value = 0, uint16_t event = kUgEventChanged) {
    // Zero-initialised, so fields that are not set here hold no leftover values.
    UgMessage m{};
    m.kind = kUgMsgGadget;
    m.gadget.element = element;
    m.gadget.event = event;
    m.gadget.value = value;
    // The results are added rather than joined with ||, so all four groups see the message. A sum
    // of 0 means nobody took it, and 2 would mean two groups acted on the same gadget.
    const int taken = runLookCommand(&testState, &loop, m) + runTimingCommand(&testState, &loop, m) +
                      runKeyCommand(&testState, &loop, m) + runExtrasCommand(&testState, &loop, m);
    // A failed ASSERT in a helper leaves the helper and not the test, so the test's own checks
    // still run after it.
    ASSERT_EQ(taken, 1) << "element " << element;
  }
  // A slider pressed, moved through the values and released (or cancelled).
  void slide(UgElementHandle element, const std::vector<int32_t>& values, bool cancel = false) {
    // The first value is sent twice, with the press and again as a change: {30, 60} gives pressed
    // 30, changed 30, changed 60, released 60. The list must not be empty, since front() and
    // back() need an element.
    send(element, values.front(), kUgEventPressed);
    for (int32_t v : values) send(element, v, kUgEventChanged);
    // A cancel carries pressedValue, not a value from the list, so a test that cancels has to set
    // that member to the slider's old value first.
    send(element, cancel ? pressedValue : values.back(), cancel ? kUgEventCancelled : kUgEventReleased);
  }

  // A script that does not parse fails here with the parser's message.
  void answer(const std::string& steps) {
    std::string error;
    ASSERT_TRUE(guiRunScriptText(steps, &error)) << error;
  }
  // A step left over means that an expected requester did not open or asked less than the script
  // foresaw.
  void expectScriptDone() {
    EXPECT_EQ(guiScriptStepsLeft(), 0);
    EXPECT_EQ(guiScriptErrors(), 0);
  }

  // The path-transform requester answered by clicking its row and OK.
  void choosePathTool(const std::string& row) { answer("click \"" + row + "\"\nclick \"OK\"\n"); }

  // Tests compare this count to tell a real edit from a click that changed nothing.
  static int32_t undoSteps() { return lstCount(&testState.undo.undoHistory); }

  // A reference into the global state, bound before SetUp runs. The handles are read through it
  // when a test uses them, by which time SetUp has filled them in.
  const TabPageGadgets& g = testState.editor.gadgets.page;
  EditorLoop loop{};
  int32_t pressedValue = 0;  // the value a cancelled slider had before its press
};

// Deleting nodes: the neighbours that take over an end, path points that would be
// left outside the timed keys, and the node that becomes current (never a freed one).
struct DeleteCase {
  const char* name;
  // Nodes in path order, with kPoint standing for a path point that has no time of its own.
  std::vector<int32_t> frames;
  // Index into `frames` of the node to delete, path points included.
  int32_t current;
  std::vector<int32_t> after;
  // Index into `after`, not into the original list.
  int32_t currentAfter;
};

class DeleteKey : public TabCommands, public ::testing::WithParamInterface<DeleteCase> {};

// Runs once for each DeleteCase and checks the remaining nodes together with the current node, its
// frame, the modified flag and the undo count.
TEST_P(DeleteKey, LeavesKeysSpanningTheRange) {
  const DeleteCase& d = GetParam();
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, d.frames), d.current);
  send(g.deleteKeyButton);
  EXPECT_EQ(keyFrames(layer), d.after);
  const Composition& c = testState.composition;
  EXPECT_EQ(c.currentKeyframe, nodeAt(layer, d.currentAfter));
  // Whether the deletion should count as an edit is worked out from the two lists: if they are
  // equal, neither the modified flag nor the undo history may move.
  const bool changed = d.after != d.frames;
  EXPECT_EQ(c.modified, changed ? 1 : 0);
  EXPECT_EQ(undoSteps(), changed ? 1 : 0);
  EXPECT_EQ(c.currentFrame, pathPointFrame(layer, c.currentKeyframe));
}

// In the second case the key at 99 is deleted: the key at 50 takes over frame 99, and the path
// point that lay between them would now follow the last timed key, so it goes too. That leaves {0,
// kPoint, 99} with the former 50 current at index 2. The third case is the same at the start,
// where 50 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteKey,
    ::testing::Values(
        DeleteCase{"OnlyTimedKeyStays", {0}, 0, {0}, 0},
        DeleteCase{"LastTimedKeyHandsEndToPrevious", {0, kPoint, 50, kPoint, 99}, 4, {0, kPoint, 99}, 2},
        DeleteCase{"FirstTimedKeyHandsStartToNext", {0, kPoint, 50, 99}, 0, {0, 99}, 0},
        DeleteCase{"MiddleKeySelectsPrevious", {0, 50, 99}, 1, {0, 99}, 0},
        DeleteCase{"PathPointSelectsPrevious", {0, kPoint, 99}, 1, {0, 99}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TabCommands, StartSliderPushesTheEndAndACancelRestoresBoth) {
  Layer* layer = select(layerWithKeys(kSourceColour, 10, 40, {10, 25, 40}), 0);
  // The layer starts at 10, so this is the value the cancel message must bring back.
  pressedValue = 10;
  slide(g.startFrameSlider, {30, 60}, true);
  EXPECT_EQ(layer->startFrame, 10);
  EXPECT_EQ(layer->endFrame, 40);
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{10, 25, 40}));
  EXPECT_EQ(undoSteps(), 0);
  EXPECT_EQ(testState.composition.modified, 0);

  // While the knob is held the keys and the path's tables stay as they were.
  const int32_t fields = layer->path->fieldsWritten;
  // Sent one by one instead of through slide(), so that the state can be checked while the knob is
  // still held.
  send(g.startFrameSlider, 30, kUgEventPressed);
  send(g.startFrameSlider, 60, kUgEventChanged);
  // The end is pushed to one frame after the start, 60 + 1, so that the range keeps room for two
  // keys.
  EXPECT_EQ(layer->endFrame, 61);
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{10, 25, 40}));
  // An unchanged count shows that the path's tables were not written again during the drag.
  EXPECT_EQ(layer->path->fieldsWritten, fields);
  send(g.startFrameSlider, 60, kUgEventReleased);
  EXPECT_EQ(layer->startFrame, 60);
  EXPECT_EQ(layer->endFrame, 61);
  // Committed: the keys follow the range, the middle one is gone with it.
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{60, 61}));
  // The whole drag makes one undo step, however many change messages it sent.
  EXPECT_EQ(undoSteps(), 1);
  ASSERT_EQ(restoreUndo(&testState), 0);
  // The layer is looked up in the list again, since a restore need not keep the old layer object
  // alive.
  layer = asLayer(lstFirst(&testState.composition.layers));
  EXPECT_EQ(layer->startFrame, 10);
  EXPECT_EQ(layer->endFrame, 40);
}

TEST_F(TabCommands, EndSliderPushesTheStartAndStopsAtTheEffectsEnd) {
  Layer* layer = select(layerWithKeys(kSourceColour, 50, 60, {50, 60}), 0);
  // Frame 0 is too low for an end, because the start needs a frame before it: the end stops at 1
  // and the start is pushed down to 0.
  slide(g.endFrameSlider, {20, 0});
  EXPECT_EQ(layer->endFrame, 1);
  EXPECT_EQ(layer->startFrame, 0);
  // 500 is cut to 99, the last frame of the 100-frame effect. The start stays at 0, and the end
  // keys move out from 50 and 60 to 0 and 99.
  slide(g.endFrameSlider, {500});
  EXPECT_EQ(layer->endFrame, 99);
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{0, 99}));
}

// Trimming onto a middle key's frame would leave two keys on one frame (and every
// interpolation between them would divide by zero): that key goes.
TEST_F(TabCommands, RangeOntoAMiddleKeyRemovesThatKey) {
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 20, {0, 10, 20}), 2);
  // The first key moves from 0 to 10, where the middle key already stands. The first key carries
  // the range's start, so the middle one gives way.
  slide(g.startFrameSlider, {10});
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{10, 20}));
  Layer* other = select(layerWithKeys(kSourceColour, 0, 20, {0, 10, 20}), 0);
  slide(g.endFrameSlider, {10});
  EXPECT_EQ(keyFrames(other), (std::vector<int32_t>{0, 10}));
  // The selected first key was not the one removed, so it has to stay current.
  EXPECT_EQ(testState.composition.currentKeyframe, firstKey(other));
}

TEST_F(TabCommands, MirroringTwiceLeftRightGivesThePathBack) {
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, {0, kPoint, 50, 99}), 0);
  nodeAt(layer, 1)->x = 104;
  // Mirroring gives 720 - (-720) = 1440, which is past the limit of 1438, so this node shows the
  // clamping.
  nodeAt(layer, 3)->x = -720;  // the area's edge
  std::vector<int16_t> xs;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) xs.push_back(asKey(n)->x);
  choosePathTool("Mirror left to right");
  send(g.pathToolsButton);
  EXPECT_EQ(nodeAt(layer, 0)->x, 720 - xs[0]);
  EXPECT_EQ(nodeAt(layer, 3)->x, 2 * 720 - 2);  // inside the area, even
  EXPECT_EQ(nodeAt(layer, 0)->y, 200);
  // The clamp lost two pixels, so a second mirroring of 1438 would give -718. Putting 1440 in by
  // hand lets the comparison with the saved positions hold for this node too.
  nodeAt(layer, 3)->x = 720 + 720;  // where -720 goes without the area's limit
  choosePathTool("Mirror left to right");
  send(g.pathToolsButton);
  expectScriptDone();
  std::vector<int16_t> back;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) back.push_back(asKey(n)->x);
  EXPECT_EQ(back, xs);
  EXPECT_EQ(undoSteps(), 2);
}

TEST_F(TabCommands, MirrorTopBottomAndBoth) {
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, {0, 99}), 0);
  choosePathTool("Mirror top to bottom");
  send(g.pathToolsButton);
  // The node starts at 100, 200. Top to bottom gives y = 576 - 200 = 376, and mirroring both ways
  // then gives y = 576 - 376 = 200 and x = 720 - 100 = 620.
  EXPECT_EQ(nodeAt(layer, 0)->y, 576 - 200);
  EXPECT_EQ(nodeAt(layer, 0)->x, 100);
  choosePathTool("Mirror both ways");
  send(g.pathToolsButton);
  expectScriptDone();
  EXPECT_EQ(nodeAt(layer, 0)->y, 200);
  EXPECT_EQ(nodeAt(layer, 0)->x, 620);
}

// The requester still opens and takes its answer both times, but with one node there is no motion
// to turn round. The second tool must not move the 5 to 60 range either.
TEST_F(TabCommands, ReversingAOneNodePathChangesNothing) {
  Layer* layer = select(layerWithKeys(kSourceColour, 5, 60, {5}), 0);
  choosePathTool("Reverse the path");
  send(g.pathToolsButton);
  choosePathTool("Reverse the path and its time span");
  send(g.pathToolsButton);
  expectScriptDone();
  EXPECT_EQ(keyFrames(layer), std::vector<int32_t>{5});
  EXPECT_EQ(layer->endFrame, 60);
  EXPECT_EQ(undoSteps(), 0);
  EXPECT_EQ(testState.composition.modified, 0);
}

// Reversed, the motion is the old one backwards: each span keeps its shape, turn and
// easing, begun from the other end; twice reversed, the path is as it was.
TEST_F(TabCommands, ReversingPlaysTheMotionBackwards) {
  // Times are mirrored inside the layer's own range, so a frame f becomes 10 + 70 - f and the key
  // at 30 lands on 50. The path point has no time and just changes its place in the order.
  Layer* layer = select(layerWithKeys(kSourceColour, 10, 70, {10, kPoint, 30, 70}), 2);
  // These pointers stay usable after the reversal, because it reorders the same nodes instead of
  // making new ones. The checks below follow each node to its new place.
  Keyframe* first = nodeAt(layer, 0);
  Keyframe* middle = nodeAt(layer, 2);
  Keyframe* last = nodeAt(layer, 3);
  // A span's shape, turn and outgoing easing are stored on the key that begins it, and its
  // incoming easing on the key that ends it. Reversing therefore has to hand these values to the
  // key at the other end of the span.
  first->easeOut = 3;
  first->extraTurns = 2;
  first->turnDirection = 1;
  middle->easeIn = 4;
  middle->segmentType = 2;
  middle->easeOut = 2;
  std::vector<Keyframe> before;
  // Copied by value, since the reversal rewrites the nodes themselves.
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) before.push_back(*asKey(n));

  choosePathTool("Reverse the path");
  send(g.pathToolsButton);
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{10, 50, kPoint, 70}));
  EXPECT_EQ(nodeAt(layer, 0), last);
  EXPECT_EQ(last->segmentType, 2);  // the straight span 30 -> 70 now runs 70 -> 30
  EXPECT_EQ(last->easeOut, 1);
  // The middle key's own easings change places: it arrived with 4 and left with 2, and now leaves
  // with 4 and arrives with 2.
  EXPECT_EQ(middle->easeOut, 4);
  EXPECT_EQ(middle->easeIn, 2);
  EXPECT_EQ(middle->segmentType, 1);
  EXPECT_EQ(middle->turnDirection, 2);  // the two turns from 10 to 30, turned the other way
  EXPECT_EQ(middle->extraTurns, 2u);
  // The easing with which the first key left is now the one with which it arrives, as it ends the
  // path.
  EXPECT_EQ(first->easeIn, 3);
  // The same node stays current although its frame moved from 30 to 50, so the current frame has
  // to follow it.
  EXPECT_EQ(testState.composition.currentKeyframe, middle);
  EXPECT_EQ(testState.composition.currentFrame, 50);

  choosePathTool("Reverse the path");
  send(g.pathToolsButton);
  expectScriptDone();
  int i = 0;
  // Nodes are compared by position with the saved copies, which also shows that the order has come
  // back.
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n), ++i) {
    const Keyframe& k = *asKey(n);
    const Keyframe& b = before[i];
    EXPECT_EQ(k.frame, b.frame);
    EXPECT_EQ(k.x, b.x);
    EXPECT_EQ(k.segmentType, b.segmentType);
    EXPECT_EQ(k.easeOut, b.easeOut);
    EXPECT_EQ(k.easeIn, b.easeIn);
    EXPECT_EQ(k.turnDirection, b.turnDirection);
    EXPECT_EQ(k.extraTurns, b.extraTurns);
  }
}

TEST_F(TabCommands, ReversingWithinTheEffectMirrorsTheSpan) {
  Layer* layer = select(layerWithKeys(kSourceColour, 10, 30, {10, 15, 30}), 1);
  choosePathTool("Reverse the path and its time span");
  send(g.pathToolsButton);
  expectScriptDone();
  // The span is mirrored inside the effect's frames 0 to 99: the start becomes 99 - 30 = 69, the
  // end 99 - 10 = 89, and the key at 15 goes to 99 - 15 = 84.
  EXPECT_EQ(layer->startFrame, 69);
  EXPECT_EQ(layer->endFrame, 89);
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{69, 84, 89}));
  EXPECT_EQ(testState.composition.currentFrame, 84);
}

TEST_F(TabCommands, ClearPathKeepsTheFirstKeyAtTheCentre) {
  // The key at 50 is current and is among those removed, so the command must move the selection to
  // the surviving key.
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, {0, kPoint, 50, 99}), 2);
  send(g.clearPathButton);
  EXPECT_EQ(keyFrames(layer), std::vector<int32_t>{0});
  EXPECT_EQ(firstKey(layer)->x, 360);
  EXPECT_EQ(firstKey(layer)->y, 288);
  EXPECT_EQ(testState.composition.currentKeyframe, firstKey(layer));
  send(g.clearPathButton);  // nothing left to clear
  EXPECT_EQ(undoSteps(), 1);
}

// Straight to the next key with path points between: the user's yes removes them, and
// the snapshot was taken before, so undo brings them back.
TEST_F(TabCommands, StraightAsksBeforeRemovingPathPoints) {
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, {0, kPoint, kPoint, 99}), 0);
  // Button 2 refuses: points and segment type stay, and no undo step is made, which is why the
  // count after the later yes is 1.
  answer("answer button 2\n");
  send(g.straightBox, 1);
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{0, kPoint, kPoint, 99}));
  EXPECT_EQ(firstKey(layer)->segmentType, 1);
  answer("answer button 1\n");
  send(g.straightBox, 1);
  expectScriptDone();
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{0, 99}));
  EXPECT_EQ(firstKey(layer)->segmentType, 2);
  EXPECT_EQ(undoSteps(), 1);
  ASSERT_EQ(restoreUndo(&testState), 0);
  EXPECT_EQ(keyFrames(asLayer(lstFirst(&testState.composition.layers))),
            (std::vector<int32_t>{0, kPoint, kPoint, 99}));
}

TEST_F(TabCommands, KeyFrameSliderStaysBetweenTheNeighbours) {
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, {0, 40, 60, 99}), 1);
  // The key may lie between its timed neighbours at 0 and 60 but not on them, so its range is 1 to
  // 59. The drag ends at 0 and the key stops at 1.
  slide(g.keyFrameSlider, {70, 0});
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{0, 1, 60, 99}));
  slide(g.keyFrameSlider, {59});
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{0, 59, 60, 99}));
  EXPECT_EQ(testState.composition.currentFrame, 59);
  EXPECT_EQ(undoSteps(), 2);
}

TEST_F(TabCommands, EasingAndTurnDirectionFromPopups) {
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, {0, 99}), 0);
  // Popup entries count from 0 and the stored values from 1, so entry 3 is stored as 4.
  send(g.easeOutPopup, 3);
  send(g.easeInPopup, 1);
  send(g.turnDirectionPopup, 1);
  const Keyframe* key = firstKey(layer);
  EXPECT_EQ(key->easeOut, 4);
  EXPECT_EQ(key->easeIn, 2);
  EXPECT_EQ(key->turnDirection, 2);
  EXPECT_EQ(undoSteps(), 3);
  // Choosing what is already stored is no change: no undo step.
  send(g.easeOutPopup, 3);
  send(g.turnDirectionPopup, 1);
  EXPECT_EQ(undoSteps(), 3);
}

// A key inserted in the time view leaves the motion as it was, also when the turn
// crosses 0 degrees: no wrapped-round turn count.
TEST_F(TabCommands, TimeViewKeyAcrossZeroDegrees) {
  Layer* layer = layerWithKeys(kSourceColour, 0, 40, {0, 40});
  // From 350 to 20 degrees the short way is 30 degrees through 0. Halfway is 365, stored as 5.
  // Taking the plain difference of -330 would give 185 instead.
  firstKey(layer)->angle = 350;
  lastKey(layer)->angle = 20;
  // Called after the angles are set, so that the path is built with them.
  select(layer, 0);
  testState.editor.editorView = kTimeView;
  // In the time view the new key goes to the current frame, so that is set to 20, where neither
  // key stands.
  testState.composition.currentFrame = 20;
  send(g.addKeyButton);
  ASSERT_EQ(keyFrames(layer), (std::vector<int32_t>{0, 20, 40}));
  const Keyframe* key = nodeAt(layer, 1);
  EXPECT_EQ(testState.composition.currentKeyframe, key);
  EXPECT_NEAR(key->angle, 5.0, 1e-9);
  EXPECT_EQ(firstKey(layer)->extraTurns, 0u);
  EXPECT_EQ(key->extraTurns, 0u);
  EXPECT_NEAR(key->x, 300, 1);  // halfway along the straight path
  EXPECT_EQ(key->y, 200);
  EXPECT_EQ(undoSteps(), 1);
  send(g.addKeyButton);  // a key is there already
  EXPECT_EQ(undoSteps(), 1);
}

TEST_F(TabCommands, PathViewKeyAtTheFirstNodeAsksWhere) {
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, {0, 99}), 0);
  answer("answer button 2\n");
  send(g.addKeyButton);
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{0, 99}));
  answer("answer button 3\n");
  send(g.addKeyButton);
  // The new key takes the middle of the gap in whole frames: (0 + 99) / 2 = 49.
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{0, 49, 99}));
  EXPECT_EQ(testState.composition.currentKeyframe, nodeAt(layer, 1));
  answer("answer button 1\n");
  // The previous insertion made the new key current. The question belongs to the first node, so
  // that one is selected again.
  select(layer, 0);
  send(g.addKeyButton);
  expectScriptDone();
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{0, 24, 49, 99}));
}

TEST_F(TabCommands, NoFreeFrameIsToldAndChangesNothing) {
  // The current key at 50 has its neighbour at 51, so there is no whole frame between them for a
  // new key.
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, {0, 50, 51, 99}), 1);
  answer("answer ok\n");
  send(g.addKeyButton);
  expectScriptDone();
  EXPECT_EQ(keyFrames(layer), (std::vector<int32_t>{0, 50, 51, 99}));
  EXPECT_EQ(undoSteps(), 0);
  EXPECT_EQ(testState.composition.modified, 0);
}

TEST_F(TabCommands, OpacityInPercent) {
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, {0, 99}), 0);
  slide(g.opacitySlider, {80, 50});
  // Percent is scaled to 0 to 255 and rounded down: 50 gives 127.5, stored as 127. Below, 250 is
  // first limited to 100 percent, which gives 255.
  EXPECT_EQ(firstKey(layer)->opacity, 127);
  slide(g.opacitySlider, {100, 250});
  EXPECT_EQ(firstKey(layer)->opacity, 255);
}

// The values sent lie outside the ranges and end at the nearest limit. The angle is limited too
// and not wrapped, so 360 becomes 359 and not 0.
TEST_F(TabCommands, LookSlidersAreClampedToTheirRanges) {
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, {0, 99}), 0);
  slide(g.borderWidthSlider, {0});
  slide(g.shadowDistanceSlider, {400});
  slide(g.shadowBlurSlider, {-3});
  slide(g.softEdgeSlider, {51});
  slide(g.angleSlider, {360});
  slide(g.extraTurnsSlider, {11});
  EXPECT_EQ(layer->borderWidth, 1);
  EXPECT_EQ(layer->shadowDistance, 100);
  EXPECT_EQ(layer->shadowBlur, 0);
  EXPECT_EQ(layer->softEdge, 50);
  EXPECT_EQ(firstKey(layer)->angle, 359.0);
  EXPECT_EQ(firstKey(layer)->extraTurns, 10u);
}

TEST_F(TabCommands, PasteLookLeavesTheBorderOfAScreenBlendedLayer) {
  Layer* from = select(layerWithKeys(kSourceColour, 0, 99, {0, 99}), 0);
  from->borderOn = 1;
  from->borderWidth = 7;
  from->shadowOn = 1;
  from->shadowDistance = 33;
  from->maskOn = 1;
  // Marks the mask as having its picture, which a mask needs before it can be switched on.
  from->maskChosen = 1;
  from->softEdge = 9;
  send(g.copyLookButton);
  EXPECT_EQ(testState.editor.lookClipboardFull, 1);
  EXPECT_EQ(undoSteps(), 0);

  Layer* to = select(layerWithKeys(kSourceColour, 0, 99, {0, 99}), 0);
  to->screenBlend = 1;
  // Kept to show that the paste leaves the border's width alone as well as its switch.
  const int32_t width = to->borderWidth;
  answer("click \"OK\"\n");
  send(g.pasteLookButton);
  expectScriptDone();
  EXPECT_EQ(to->borderOn, 0);
  EXPECT_EQ(to->borderWidth, width);
  EXPECT_EQ(to->shadowOn, 1);
  EXPECT_EQ(to->shadowDistance, 33);
  EXPECT_EQ(to->maskOn, 1);
  EXPECT_EQ(to->softEdge, 9);
  EXPECT_EQ(undoSteps(), 1);
  // The border's choice is stored as off for the next requester, which is why the second paste has
  // to click "Border" to switch it on.
  EXPECT_EQ(testState.answers.pasteLookBorder, 0);

  to->screenBlend = 0;
  answer("click \"Border\"\nclick \"Shadow\"\nclick \"OK\"\n");  // border on, shadow off
  // Set to something other than the copied 33, so that a shadow pasted by mistake would show.
  to->shadowDistance = 5;
  send(g.pasteLookButton);
  expectScriptDone();
  EXPECT_EQ(to->borderOn, 1);
  EXPECT_EQ(to->borderWidth, 7);
  EXPECT_EQ(to->shadowDistance, 5);
}

TEST_F(TabCommands, PasteKeyNeedsACopyAndPastesTheChosenGroups) {
  Layer* from = select(layerWithKeys(kSourceColour, 0, 99, {0, 99}), 0);
  send(g.pasteKeyButton);  // nothing copied yet: no requester, no change
  EXPECT_EQ(guiScriptErrors(), 0);
  EXPECT_EQ(undoSteps(), 0);
  Keyframe* key = firstKey(from);
  key->width = 300;
  key->height = 100;
  key->opacity = 60;
  key->angle = 45;
  key->extraTurns = 3;
  send(g.copyKeyButton);
  EXPECT_EQ(testState.editor.keyClipboardFull, 1);

  // The last key is made current here, so the paste goes to the node at frame 99.
  Layer* to = select(layerWithKeys(kSourceColour, 0, 99, {0, 99}), 1);
  answer("click \"Position\"\nclick \"OK\"\n");  // position added to size, opacity, rotation
  send(g.pasteKeyButton);
  expectScriptDone();
  const Keyframe* pasted = lastKey(to);
  EXPECT_EQ(pasted->x, key->x);
  EXPECT_EQ(pasted->y, key->y);
  EXPECT_EQ(pasted->width, 300);
  EXPECT_EQ(pasted->opacity, 60);
  EXPECT_EQ(pasted->angle, 45.0);
  EXPECT_EQ(pasted->extraTurns, 3u);
  // A key's time is not part of what is pasted; taking over the copied frame 0 would put two keys
  // on one frame.
  EXPECT_EQ(pasted->frame, 99);
  EXPECT_EQ(undoSteps(), 1);
}

TEST_F(TabCommands, FullFrameAndAllPicturesAndLayerNumbers) {
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, {0, 99}), 0);
  // A second layer that starts as a box gives the two commands for all layers a mixed set to work
  // on.
  layerWithKeys(kSourceColour, 0, 99, {0, 99})->showPicture = 0;
  send(g.fullFrameButton);
  const Keyframe* key = firstKey(layer);
  EXPECT_EQ(key->x, 360);
  EXPECT_EQ(key->y, 288);
  EXPECT_EQ(key->width, 720);
  EXPECT_EQ(key->height, 576);
  send(g.allBoxesButton);
  for (ListNode* n = lstFirst(&testState.composition.layers); n; n = lstNext(n))
    EXPECT_EQ(asLayer(n)->showPicture, 0);
  send(g.allBoxesButton);  // already so
  send(g.allPicturesButton);
  for (ListNode* n = lstFirst(&testState.composition.layers); n; n = lstNext(n))
    EXPECT_EQ(asLayer(n)->showPicture, 1);
  // One step each for filling the frame, all boxes and all pictures; the repeated box command adds
  // none.
  EXPECT_EQ(undoSteps(), 3);
  send(g.layerNumbersBox, 1);
  EXPECT_EQ(testState.composition.showLayerNumbers, 1);
  EXPECT_EQ(undoSteps(), 3);  // a view option, not an edit
}

TEST_F(TabCommands, BoxesOfTheLookTab) {
  Layer* layer = select(layerWithKeys(kSourceColour, 0, 99, {0, 99}), 0);
  // With the picture marked as chosen, switching to an image border opens no requester, so no
  // answer is scripted for it.
  layer->borderImageChosen = 1;
  send(g.borderBox, 1);
  send(g.shadowBox, 1);
  send(g.shadowOpacityBox, 0);
  send(g.shadowDirectionPopup, 7);
  send(g.borderTypePopup, 0);  // an image border with its picture chosen before
  EXPECT_EQ(layer->borderOn, 1);
  EXPECT_EQ(layer->shadowOn, 1);
  EXPECT_EQ(layer->shadowFollowsOpacity, 0);
  EXPECT_EQ(layer->shadowDirection, 8);
  EXPECT_EQ(layer->borderType, 1);
  send(g.borderTypePopup, 1);
  EXPECT_EQ(layer->borderType, 2);
  // Six messages, six real changes: border, shadow, shadow opacity, direction, and the border type
  // twice.
  EXPECT_EQ(undoSteps(), 6);
  // A mask without a picture asks for one; refused, nothing changes.
  answer("answer cancel\n");
  send(g.maskBox, 1);
  expectScriptDone();
  EXPECT_EQ(layer->maskOn, 0);
  EXPECT_EQ(undoSteps(), 6);
}

// The archive button: what to do, then what kind, then (for loads) how, then the file.
TEST_F(TabCommands, ArchivesSavedLoadedInEveryModeAndDeleted) {
  namespace fs = std::filesystem;
  applyDefaultOptions(&testState.composition);
  // The archive folders must exist before the first save.
  ASSERT_EQ(createOperatorDirs(&testState), 0);
  const std::string archives = testState.home + "/programs/montavo3/archives/";
  Composition& c = testState.composition;
  Layer* a = layerWithKeys(kSourceColour, 0, 99, {0, 99});
  layerWithKeys(kSourceColour, 20, 80, {20, 50, 80});
  // An end position that marks this layer's motion, so that it can be recognised after the loads
  // below.
  lastKey(a)->x = 600;
  select(a, 0);
  auto layers = [&] { return lstCount(&c.layers); };
  // Each archive action checks its own script to the end, so a leftover answer cannot slip into
  // the next requester.
  auto archive = [&](const std::string& steps) {
    answer(steps);
    send(g.archiveButton);
    expectScriptDone();
  };

  archive("answer archive save\nclick \"OK\"\nanswer file pair\n");
  EXPECT_TRUE(fs::exists(archives + "comp/pair.moc"));
  archive("answer archive save\nclick \"The current layer's motion\"\nclick \"OK\"\nanswer file swing\n");
  EXPECT_TRUE(fs::exists(archives + "move/swing.mom"));
  EXPECT_EQ(c.modified, 0);
  // A name that cannot be an archive is refused with a message, and nothing is written.
  archive("answer archive save\nclick \"OK\"\nanswer file a..b\nanswer ok\n");
  // The folder still holds one file, the pair saved before.
  EXPECT_EQ(std::distance(fs::directory_iterator(archives + "comp"), fs::directory_iterator()), 1);

  const std::string load = "answer archive load\nclick \"OK\"\n";
  archive(load + "click \"Add its layers\"\nclick \"OK\"\nanswer file pair\n");
  // The two layers in the composition plus the two from the archive.
  EXPECT_EQ(layers(), 4);
  EXPECT_EQ(c.modified, 1);
  EXPECT_EQ(c.currentLayer, asLayer(lstFirst(&c.layers)));
  // Replacing drops the layers that were there, so from here on they are reached through the list
  // and not through earlier pointers.
  archive(load + "click \"OK\"\nanswer file pair\n");  // replace, the preselected mode
  ASSERT_EQ(layers(), 2);
  EXPECT_EQ(keyFrames(asLayer(lstLast(&c.layers))), (std::vector<int32_t>{20, 50, 80}));

  // Three layers take the motions of the archive's two in turn once the user says yes.
  layerWithKeys(kSourceColour, 0, 49, {0, 49});
  archive(load + "click \"Apply its motion to the layers\"\nclick \"OK\"\nanswer file pair\nanswer button 1\n");
  ASSERT_EQ(layers(), 3);
  // With two motions for three layers, the third layer gets the first motion again, recognised by
  // x = 600. It keeps its own range, so keys at 0 and 99 are fitted to 0 and 49.
  EXPECT_EQ(lastKey(asLayer(lstLast(&c.layers)))->x, 600);
  EXPECT_EQ(keyFrames(asLayer(lstLast(&c.layers))), (std::vector<int32_t>{0, 49}));

  const std::string moveLoad = "answer archive load\nclick \"A motion\"\nclick \"OK\"\n";
  archive(moveLoad + "click \"OK\"\nanswer file swing\n");  // as a new layer
  ASSERT_EQ(layers(), 4);
  EXPECT_EQ(c.currentLayer, asLayer(lstLast(&c.layers)));
  EXPECT_EQ(c.currentLayer->endFrame, 99);
  // The list counts from 1 here: number 2 is the layer that starts at frame 20.
  select(asLayer(lstGetNth(&c.layers, 2)), 0);
  archive(moveLoad + "click \"Apply to the current layer\"\nclick \"OK\"\nanswer file swing\n");
  // The motion was saved from a layer starting at 0, but the receiving layer keeps its own start.
  EXPECT_EQ(c.currentLayer->startFrame, 20);
  EXPECT_EQ(lastKey(c.currentLayer)->x, 600);

  archive("answer archive delete\nclick \"OK\"\nanswer file pair\n");
  archive("answer archive delete\nclick \"A motion\"\nclick \"OK\"\nanswer file swing\n");
  EXPECT_FALSE(fs::exists(archives + "comp/pair.moc"));
  EXPECT_FALSE(fs::exists(archives + "move/swing.mom"));
  // Cancelled at the first question: nothing at all.
  const int32_t steps = undoSteps();
  archive("answer cancel\n");
  EXPECT_EQ(undoSteps(), steps);
}

TEST_F(TabCommands, SnappingOptionsKeptOnOkAndPutBackOnCancel) {
  Composition& c = testState.composition;
  applyDefaultOptions(&c);
  // The default step is the reference for both rounds: equal to it after Cancel, larger after OK.
  const int16_t stepX = c.gridStepX;
  answer("click \"Position grid\"\nclick \"Angle steps\"\ndrag \"Grid width\" 60 0\nclick \"Cancel\"\n");
  send(g.optionsButton);
  expectScriptDone();
  EXPECT_EQ(c.gridOn, 0);
  EXPECT_EQ(c.angleSnapOn, 0);
  EXPECT_EQ(c.gridStepX, stepX);
  // The cancelled round left the grid off, so one click switches it on.
  answer("click \"Position grid\"\ndrag \"Grid width\" 60 0\nclick \"OK\"\n");
  send(g.optionsButton);
  expectScriptDone();
  EXPECT_EQ(c.gridOn, 1);
  EXPECT_GT(c.gridStepX, stepX);
  // Snapping options are settings for dragging and do not mark the composition as edited.
  EXPECT_EQ(c.modified, 0);
}

}  // namespace
