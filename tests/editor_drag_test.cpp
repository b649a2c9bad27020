// Editing in the preview with the pointer and the cursor keys: the drag modes, the hit
// test of a click, the value and time panels. Input goes through the headless toolkit
// (relative pointer motion, keys, clicks), and its messages are handed to the editor's
// handlers as the loop hands them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "editor/commands/commands.h"
#include "editor/loop_state.h"
#include "editor/pointer_editing.h"
#include "gui/elements.h"
#include "gui/gui_host.h"
#include "gui/headless.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "panel/aux_panels.h"
#include "panel/editor_panel.h"
#include "preview/preview.h"
#include "support/demo_project.h"
#include "support/key_fixture.h"
#include "support/media_files.h"
#include "support/preview_fixture.h"

namespace {

// Fixture for tests that call the editor's handlers directly. Each input helper injects an event
// and drains the message queue before it returns, so a test can check the key, the panels and the
// undo history on its next line. The composition starts with one colour layer of two keys, the
// first of them selected.
class Drag : public PreviewTest {
 protected:
  // The layer is selected before the refresh, so that the handles and boxes that clicks are tested
  // against belong to this layer and key. Tests that move keys by hand before a click have to
  // refresh again for the same reason.
  void SetUp() override {
    PreviewTest::SetUp();
    Composition& c = testState.composition;
    c.editMode = 5;
    testState.editor.editorView = kPathView;
    testState.editor.editorScreen = screen;
    loop.request = request;
    loop.panelAtBottom = 1;
    layer = addLayer(kSourceColour, 2);
    key = firstKey(layer);
    select(layer, key);
    refreshPreview(&testState);
  }

  // The aux panels go before the base fixture's state, as a test that failed in the middle of a
  // drag can leave its value panel open.
  void TearDown() override {
    closeAuxPanels(&testState);
    PreviewTest::TearDown();
  }

  // The loop's dispatch of what the toolkit made of the input so far.
  void dispatch() {
    // Runs until the queue gives no further message. Whether a drag is on is read anew for each
    // message, because a handler may start or end one: a press that starts a drag changes what the
    // next message in the same queue does.
    UgMessage m;
    while (ugMsgQReceive(&m, 0) == kUgMessageSize) {
      const bool dragging = loop.drag.mode != DragMode::none;
      switch (m.kind) {
        case kUgMsgKey:
          // hitKey queues a release behind each press. Without the test for the key-up qualifier
          // the release would reach dragKey too, and one cursor key could count as two steps.
          if (dragging && (m.key.qualifier & kUgQualifierKeyUp) == 0) dragKey(&testState, &loop, m);
          break;
        case kUgMsgPointerMoved:
          if (dragging) dragPointer(&testState, &loop, m);
          break;
        case kUgMsgButton:
          if (m.button.button != 1) break;
          // A press during a drag commits it, but in pickLayer the click has to name a layer, so
          // it goes to the hit test like a click outside a drag.
          if (dragging && loop.drag.mode != DragMode::pickLayer) commitDrag(&testState, &loop);
          else hitTestPreview(&testState, &loop, m.button.x, m.button.y);
          break;
        case kUgMsgGadget: runAuxPanelCommand(&testState, &loop, m); break;
        case kUgMsgClose:
        case kUgMsgQuit:
          // A close is used up by a running drag, which it cancels. With no drag on, it sets left,
          // which stands for leaving the editor.
          if (dragging) cancelDrag(&testState, &loop);
          else left = true;
          break;
        default: break;
      }
    }
  }
  // x and y are a position for pointer moves and an offset for nudges; code is used by keys. A key
  // press and its release are both queued before the dispatch, while buttons need one call for
  // each half of a click.
  void input(GuiInputKind kind, int32_t x = 0, int32_t y = 0, uint16_t code = 0) {
    GuiInput in;
    in.kind = kind;
    in.x = x;
    in.y = y;
    in.key = code;
    guiHeadlessInject(in);
    if (kind == GuiInputKind::kKeyDown) {
      in.kind = GuiInputKind::kKeyUp;
      guiHeadlessInject(in);
    }
    dispatch();
  }
  void nudge(int32_t dx, int32_t dy) { input(GuiInputKind::kPointerNudge, dx, dy); }
  void hitKey(uint16_t code) { input(GuiInputKind::kKeyDown, 0, 0, code); }
  void closeWindow() { input(GuiInputKind::kClose); }
  // A left click where the pointer is.
  void click() {
    // The press is dispatched before the release is injected, so a drag that the press starts or
    // ends is already in its new state when the release arrives.
    input(GuiInputKind::kButtonDown);
    input(GuiInputKind::kButtonUp);
  }
  // A left click at a position of the preview picture.
  void clickPreview(int32_t x, int32_t y) {
    // Adds the preview's place on the screen, so that tests can give positions in preview pixels
    // from its top left corner. With the frame halved, a key at (1600, 900) is clicked at (800,
    // 450).
    input(GuiInputKind::kPointerMove, testState.editor.previewScreenX + x,
          testState.editor.previewScreenY + y);
    input(GuiInputKind::kButtonDown);
    input(GuiInputKind::kButtonUp);
  }

  // A handle without a gadget gives "(none)", so a missing panel shows up as a readable mismatch
  // and not as a null dereference.
  static std::u16string textOf(UgElementHandle handle) {
    const GuiGadget* g = guiGadget(handle);
    return g ? g->text : u"(none)";
  }
  static int32_t undoCount() { return lstCount(&testState.undo.undoHistory); }

  // Nothing of the drag is left: the panel is back, the pointer free.
  void expectDragOver() {
    // Holds after a commit, a cancel and a drag that failed to start alike. The two pictures are
    // checked because a drag keeps its underlay and its frozen source for as long as it runs.
    const EditorState& e = testState.editor;
    EXPECT_EQ(loop.drag.mode, DragMode::none);
    EXPECT_NE(e.mainPanel, nullptr);
    EXPECT_EQ(e.valuePanel, nullptr);
    EXPECT_EQ(e.dragUnderlay, nullptr);
    EXPECT_EQ(e.dragSourcePicture, nullptr);
    EXPECT_FALSE(guiHeadlessRelativePointer());
  }

  EditorLoop loop{};
  // Both point into the composition of testState and are not owned here.
  Layer* layer = nullptr;
  Keyframe* key = nullptr;
  bool left = false;
};

// Each step starts from the value already put on the grid, not from the sum of all offsets: 100 +
// 3 falls to 96, then 96 + 3 = 99 falls to 96 again. Summed up, the fourth step would reach 112
// and let the key go. The cursor keys move by a whole grid step, 96 to 112 and 192 to 208.
TEST_F(Drag, TheGridHoldsAMovedKeyUntilACursorKeyTakesItToTheNextLine) {
  Composition& c = testState.composition;
  c.gridOn = 1;
  c.gridStepX = c.gridStepY = 16;
  key->x = 100;
  key->y = 200;
  const int32_t undoBefore = undoCount();
  beginDrag(&testState, &loop, DragMode::moveKey, 1);
  ASSERT_EQ(loop.drag.mode, DragMode::moveKey);
  EXPECT_EQ(testState.editor.mainPanel, nullptr);
  EXPECT_NE(testState.editor.valuePanel, nullptr);
  EXPECT_TRUE(guiHeadlessRelativePointer());
  for (int i = 0; i < 4; ++i) {
    // The count of presents is taken around one nudge, to prove that the new text and the new
    // picture reach the screen together.
    const int32_t shown = guiHeadlessPresents();
    nudge(3, 1);
    EXPECT_EQ(guiHeadlessPresents() - shown, 1) << "text and picture at once";
    EXPECT_EQ(key->x, 96) << "step " << i;
    EXPECT_EQ(key->y, 192) << "step " << i;
  }
  EXPECT_EQ(textOf(testState.editor.gadgets.aux.positionText), u"96, 192");
  hitKey(kUgKeyRight);
  EXPECT_EQ(key->x, 112);
  hitKey(kUgKeyDown);
  EXPECT_EQ(key->y, 208);
  // The key itself changes during the drag, but the composition counts as modified, and gains its
  // undo step, at the commit.
  EXPECT_EQ(c.modified, 0);
  hitKey(kUgKeyConfirm);
  expectDragOver();
  EXPECT_EQ(key->x, 112);
  EXPECT_EQ(key->y, 208);
  EXPECT_EQ(c.modified, 1);
  EXPECT_EQ(undoCount(), undoBefore + 1);
}

// The commit compares the key with its state at the start, so having moved in between is not
// enough for an undo step: 30 to the right and 30 back leaves nothing to undo.
TEST_F(Drag, ADragThatEndsWhereItBeganIsNoEdit) {
  beginDrag(&testState, &loop, DragMode::moveKey, 1);
  nudge(30, 0);
  nudge(-30, 0);
  hitKey(kUgKeyConfirm);
  expectDragOver();
  EXPECT_EQ(undoCount(), 0);
  EXPECT_EQ(testState.composition.modified, 0);
}

// Steps of 0 and -4 would divide by zero or snap the wrong way. Taken as 10, they put 107 and 109
// back to 100, and the cursor key goes on to 110.
TEST_F(Drag, GridStepsBelowOneActAsTen) {
  Composition& c = testState.composition;
  c.gridOn = 1;
  c.gridStepX = 0;
  c.gridStepY = -4;
  key->x = 100;
  key->y = 100;
  beginDrag(&testState, &loop, DragMode::moveKey, 1);
  nudge(7, 9);
  EXPECT_EQ(key->x, 100);
  EXPECT_EQ(key->y, 100);
  hitKey(kUgKeyRight);
  EXPECT_EQ(key->x, 110);
  closeWindow();
}

// At 1800 + 200 = 2000 the key is past the 1920 wide frame, so the view zooms out; at 1700 it is
// inside again. The drag takes back a zoom it made itself, while a view that was zoomed out at the
// start stays so.
TEST_F(Drag, AKeyLeavingTheFrameZoomsOutAndBackOnlyWhenTheDragZoomed) {
  struct Case {
    int32_t zoomedAtStart;
    int32_t zoomedOutside;
    int32_t zoomedBack;
  };
  for (const Case& k : {Case{0, 1, 0}, Case{1, 1, 1}}) {
    testState.editor.zoomedOut = k.zoomedAtStart;
    key->x = 1800;
    key->y = 540;
    beginDrag(&testState, &loop, DragMode::moveKey, 1);
    nudge(200, 0);
    EXPECT_EQ(key->x, 2000);
    EXPECT_EQ(testState.editor.zoomedOut, k.zoomedOutside) << k.zoomedAtStart;
    // The geometry has to follow the flag, since it is what turns pointer positions into frame
    // positions: a divisor of 3 when zoomed out, 1 otherwise.
    EXPECT_EQ(testState.previewGeometry.zoomDivisor, k.zoomedOutside == 1 ? 3 : 1);
    nudge(-300, 0);
    EXPECT_EQ(testState.editor.zoomedOut, k.zoomedBack) << k.zoomedAtStart;
    hitKey(kUgKeyConfirm);
    expectDragOver();
    EXPECT_EQ(key->x, 1700);
  }
}

// The nudge takes the key to (2300, -400), outside on both axes. Cancelling has two things to
// restore, the position and the zoom that the drag switched on.
TEST_F(Drag, ACancelledDragThatZoomedOutZoomsBackAndPutsTheKeyBack) {
  key->x = 1800;
  key->y = 500;
  beginDrag(&testState, &loop, DragMode::moveKey, 1);
  nudge(500, -900);
  EXPECT_EQ(testState.editor.zoomedOut, 1);
  hitKey(kUgKeyEscape);  // a close message, as the window's close button
  expectDragOver();
  EXPECT_FALSE(left);
  EXPECT_EQ(testState.editor.zoomedOut, 0);
  EXPECT_EQ(key->x, 1800);
  EXPECT_EQ(key->y, 500);
}

// Sizes are rounded down to even numbers: 642 + 31 = 673 becomes 672 and 362 - 17 = 345 becomes
// 344. The cursor key then adds 2, giving 674.
TEST_F(Drag, ACancelledSizeDragRestoresTheSizeAndLeavesTheUndoHistoryAsItWas) {
  key->width = 642;
  key->height = 362;
  // A full history: a snapshot pushed at the start would have cost the oldest step.
  for (int i = 0; i < kUndoDepth; ++i) ASSERT_EQ(pushUndo(&testState), 0);
  const int32_t undoBefore = undoCount();
  // The count alone would prove little here: in a full history a push drops the oldest step and
  // the count stays the same. The nodes at both ends show that nothing was pushed or dropped.
  const ListNode* oldest = lstFirst(&testState.undo.undoHistory);
  const ListNode* newest = lstLast(&testState.undo.undoHistory);
  beginDrag(&testState, &loop, DragMode::sizeKey, 1);
  nudge(31, -17);
  hitKey(kUgKeyRight);
  EXPECT_EQ(key->width, 674);
  EXPECT_EQ(key->height, 344);
  EXPECT_EQ(textOf(testState.editor.gadgets.aux.sizeText), u"674\u00D7344");
  closeWindow();
  expectDragOver();
  EXPECT_EQ(key->width, 642);
  EXPECT_EQ(key->height, 362);
  EXPECT_EQ(undoCount(), undoBefore);
  EXPECT_EQ(lstFirst(&testState.undo.undoHistory), oldest);
  EXPECT_EQ(lstLast(&testState.undo.undoHistory), newest);
  EXPECT_EQ(testState.composition.modified, 0);
}

// The starting size plus the offset is cut to the bounds and to an even number: 643 by 355 becomes
// 642 by 354. An offset of 32767 on 640 gives 33407, more than an int16_t holds, so the clamp has
// to come before the value is stored in the key.
TEST_F(Drag, SizesStayEvenAndInsideTheirBoundsWhateverThePointerDoes) {
  // 1920 x 1080: 10 .. 2880 by 10 .. 1620 for a picture, 4 frames for a text.
  struct Case {
    int32_t sourceType;
    int32_t keepAspect;
    int32_t width, height;
    int32_t dx, dy;
    int32_t wantWidth, wantHeight;
  };
  const Case cases[] = {
      {kSourceColour, 0, 640, 360, 3, -5, 642, 354},
      {kSourceColour, 0, 640, 360, -5000, -5000, 10, 10},
      {kSourceColour, 0, 640, 360, 32767, 32767, 2880, 1620},
      {kSourceText, 0, 640, 360, 32767, 32767, 7680, 4320},
      // A kept aspect derives the height; where that leaves its bounds it is clamped
      // and the width follows from it.
      {kSourceText, 1, 400, 200, 101, 0, 500, 250},
      {kSourceText, 1, 2000, 20, -1990, 0, 1000, 10},
      {kSourceText, 1, 100, 2000, 30000, 0, 216, 4320},
  };
  // In the kept-aspect rows the ratio is that of the size at the start. 400 x 200 widened by 101
  // is 501, evened to 500, and so 250 high. 2000 x 20 cut to a width of 10 would be 0.1 high; the
  // height is raised to 10 and the width becomes 10 * 100 = 1000. 100 x 2000 stops at a height of
  // 4320, which gives 216.
  for (const Case& k : cases) {
    layer->sourceType = k.sourceType;
    key->keepAspect = k.keepAspect;
    key->width = static_cast<int16_t>(k.width);
    key->height = static_cast<int16_t>(k.height);
    beginDrag(&testState, &loop, DragMode::sizeKey, 1);
    nudge(k.dx, k.dy);
    EXPECT_EQ(key->width, k.wantWidth) << k.width << "x" << k.height << " by " << k.dx;
    EXPECT_EQ(key->height, k.wantHeight) << k.width << "x" << k.height << " by " << k.dx;
    EXPECT_EQ(key->width % 2, 0);
    EXPECT_EQ(key->height % 2, 0);
    hitKey(kUgKeyConfirm);
  }
}

// The key is 640 x 360, whose own ratio would make 740 wide about 416 high. The 400 x 100 picture
// gives 185, evened down to 184. The crop has inclusive edges, 0 to 99 and 0 to 49, so it is 100 x
// 50 and gives 370. The vertical offset of 300 has no say while the aspect is kept.
TEST_F(Drag, AKeptAspectIsThePicturesOrItsCropsOnceThePictureIsFrozen) {
  ASSERT_TRUE(makeMedia(testState.home + "/imagepool/wide.png", "color=c=red:s=400x100"));
  layer->sourceType = kSourceStill;
  layer->imageName = mediaName("/imagepool/wide.png");
  layer->showPicture = 1;
  struct Case {
    int16_t cropRight, cropBottom;  // -1: no crop
    int32_t wantHeight;
  };
  for (const Case& k : {Case{-1, -1, 740 / 4}, Case{99, 49, 740 / 2}}) {
    key->width = 640;
    key->height = 360;
    key->keepAspect = 1;
    key->cropLeft = key->cropTop = k.cropRight < 0 ? -1 : 0;
    key->cropRight = k.cropRight;
    key->cropBottom = k.cropBottom;
    beginDrag(&testState, &loop, DragMode::sizeKey, 1);
    // The ratio is read from the frozen picture, so without it the heights below would prove
    // nothing.
    ASSERT_NE(testState.editor.dragSourcePicture, nullptr);
    nudge(100, 300);
    EXPECT_EQ(key->width, 740);
    EXPECT_EQ(key->height, evenDown(k.wantHeight)) << k.cropRight;
    closeWindow();
  }
}

// Without snapping, a pointer offset counts in tenths of a degree and a cursor key as one degree:
// 359.9 + 0.5 wraps to 0.4, and 0.5 - 1 to 359.5. An offset of 20000 is 2000 degrees; 2010 less
// five full turns is 210.
TEST_F(Drag, AnglesTurnByTenthsOfTheOffsetOrBySnappingStepsAndWrapAround) {
  Composition& c = testState.composition;
  struct Case {
    int32_t snap, step;
    double angle;
    int32_t dx;        // pointer offset, or 0 for the key
    uint16_t code;
    double want;
    const char16_t* text;
  };
  const Case cases[] = {
      {0, 10, 359.9, 5, 0, 0.4, u"0.40\u00B0"},
      {0, 10, 0.0, -15, 0, 358.5, u"358.50\u00B0"},
      {0, 10, 0.5, 0, kUgKeyLeft, 359.5, u"359.50\u00B0"},
      {1, 10, 5.0, 0, kUgKeyLeft, 350.0, u"350.00\u00B0"},
      {1, 10, 355.0, 0, kUgKeyRight, 0.0, u"0.00\u00B0"},
      {1, 15, 352.0, 3, 0, 0.0, u"0.00\u00B0"},
      {1, 15, 7.0, -1, 0, 345.0, u"345.00\u00B0"},
      {1, 0, 3.0, 0, kUgKeyRight, 10.0, u"10.00\u00B0"},
      {0, 10, 10.0, 20000, 0, 210.0, u"210.00\u00B0"},
  };
  // With snapping on, even an offset of 3 or -1 turns to the next multiple of the step in its
  // direction. At a step of 15, 352 goes to 360, shown as 0, and 7 goes below 0 to 345. A step of
  // 0 acts as 10, so 3 goes to 10.
  for (const Case& k : cases) {
    c.angleSnapOn = k.snap;
    c.angleStep = k.step;
    key->angle = k.angle;
    beginDrag(&testState, &loop, DragMode::rotateKey, 1);
    if (k.dx != 0) nudge(k.dx, 0);
    else hitKey(k.code);
    // Tenths of a degree have no exact binary form, so the angle is compared with a tolerance; the
    // text beside it is compared exactly.
    EXPECT_NEAR(key->angle, k.want, 1e-9) << k.angle << " by " << k.dx;
    EXPECT_EQ(textOf(testState.editor.gadgets.aux.angleText), k.text) << k.angle;
    hitKey(kUgKeyConfirm);
    expectDragOver();
  }
}

// All keys share one offset, cut so that none of them leaves the area, which keeps the shape of
// the path. Across, the first key allows 100 down to -1920, so -2020, and the second lands on 1000
// - 2020 = -1020. Down, the second allows 1359, and the first lands on 1459.
TEST_F(Drag, APathDragMovesEveryKeyAndStopsWhereTheFirstWouldLeaveTheArea) {
  Keyframe* second = nodeAt(layer, 1);
  key->x = 100;
  key->y = 100;
  second->x = 1000;
  second->y = 800;
  // The second key is the current one, yet the first one sets the limit across: the bounds come
  // from the whole path and not from the selected key.
  testState.composition.currentKeyframe = second;
  beginDrag(&testState, &loop, DragMode::movePath, 1);
  nudge(-5000, 40000);
  // The first key stops at -1920; the y offset at 2159 - 800 for the second key.
  EXPECT_EQ(key->x, -1920);
  EXPECT_EQ(second->x, -1020);
  EXPECT_EQ(second->y, 2159);
  EXPECT_EQ(key->y, 1459);
  EXPECT_EQ(testState.editor.zoomedOut, 1);
  closeWindow();
  expectDragOver();
  EXPECT_EQ(key->x, 100);
  EXPECT_EQ(second->y, 800);
  EXPECT_EQ(testState.editor.zoomedOut, 0);
}

// The still layer names no image, so the picture the drag should carry cannot be read. beginDrag
// then logs an error and puts the panel and the pointer back itself, and the nudge after it finds
// no drag to move.
TEST_F(Drag, ADragWhoseLayerPictureCannotBeHadEndsAtOnceWithNothingChanged) {
  layer->sourceType = kSourceStill;  // no image chosen: nothing to read
  layer->showPicture = 1;
  const int32_t x = key->x, errors = hostSession().errorsLogged;
  beginDrag(&testState, &loop, DragMode::moveKey, 1);
  expectDragOver();
  nudge(50, 0);
  EXPECT_EQ(key->x, x);
  EXPECT_EQ(undoCount(), 0);
  EXPECT_EQ(testState.composition.modified, 0);
  EXPECT_GT(hostSession().errorsLogged, errors);
}

// The range is the part of the scaled picture that does not fit: 4320 - 1920 = 2400 across and
// 1080 - 1080 = 0 down, which is why the offset of 25 leaves panY at 0.
TEST_F(Drag, TheBackgroundPanFollowsThePointerInsideItsRange) {
  // 4000 x 1000 filling 1920 x 1080: 4320 x 1080, a pan from 0 to 2400 across.
  ASSERT_TRUE(makeMedia(testState.home + "/imagepool/wide.png", "color=c=blue:s=4000x1000"));
  Composition& c = testState.composition;
  c.backgroundType = kBackgroundImage;
  c.backgroundFit = 1;
  c.backgroundImageName = mediaName("/imagepool/wide.png");
  c.backgroundImageChosen = 1;
  c.panX = c.panY = 0;
  beginDrag(&testState, &loop, DragMode::panBackground, 1);
  // A pan has no key value to show, so it runs without the value panel that the key drags open.
  EXPECT_EQ(testState.editor.valuePanel, nullptr);
  nudge(-40, 25);  // the picture goes left: the pan right
  EXPECT_EQ(c.panX, 40);
  EXPECT_EQ(c.panY, 0);
  // The cursor keys move the pan itself, by 2, while the pointer moves the picture: right adds to
  // panX here, whereas a nudge to the right takes from it, 2400 to 1900 below.
  hitKey(kUgKeyRight);
  EXPECT_EQ(c.panX, 42);
  nudge(-30000, 0);
  EXPECT_EQ(c.panX, 2400);
  hitKey(kUgKeyConfirm);
  expectDragOver();
  EXPECT_EQ(c.panX, 2400);
  EXPECT_EQ(c.modified, 1);
  EXPECT_EQ(undoCount(), 1);
  beginDrag(&testState, &loop, DragMode::panBackground, 1);
  nudge(500, 0);
  EXPECT_EQ(c.panX, 1900);
  // The cancel goes back to 2400, the value the second drag began with, not to the 0 from before
  // the first.
  closeWindow();
  EXPECT_EQ(c.panX, 2400);
  EXPECT_EQ(undoCount(), 1);
}

// A straight path along (3, 4) from the first key, for clicks 10 and 10.8 pixels from it.
class PathClick : public Drag {
 protected:
  // The base set-up has already drawn the path with the default positions. Selecting and
  // refreshing again brings the samples and handles to the new ones.
  void SetUp() override {
    Drag::SetUp();
    key->x = 400;
    key->y = 200;
    key->segmentType = 2;
    nodeAt(layer, 1)->x = 400 + 600;
    nodeAt(layer, 1)->y = 200 + 800;
    select(layer, key);
    refreshPreview(&testState);
  }
  // The smallest squared distance from the point to the path's samples.
  double nearest(double x, double y) const {
    double best = 1e300;
    for (ListNode* n = lstFirst(&layer->path->segments); n; n = lstNext(n)) {
      const auto* s = reinterpret_cast<const PathSegment*>(n);
      for (int32_t i = 0; i < s->pointCount; ++i)
        best = std::min(best, (s->xs[i] - x) * (s->xs[i] - x) + (s->ys[i] - y) * (s->ys[i] - y));
    }
    return best;
  }
};

// For a line along (3, 4) an offset (a, b) is |4a - 3b| / 5 away: (9, -6) gives 54 / 5 = 10.8 and
// (8, -6) gives 50 / 5 = 10. Both start at (350, 300), which lies on the line.
TEST_F(PathClick, InsertsAnEvenPathPointWithinTenPixelsAndNothingBeyond) {
  // The preview halves the frame: the path runs from (200, 100) to (500, 500).
  ASSERT_EQ(testState.previewGeometry.scaleX, 2.0);
  const int32_t undoBefore = undoCount();
  // (9, -6) from a point of the line is 10.8 pixels from the line.
  clickPreview(350 + 9, 300 - 6);
  // Checks the premise of the test: the nearest sample is more than 10 but at most 11 pixels away,
  // so a limit just one pixel wider would have taken this click.
  ASSERT_GT(nearest(359, 294), 100.0);
  ASSERT_LE(nearest(359, 294), 121.0);
  EXPECT_EQ(lstCount(&layer->keyframes), 2);
  EXPECT_EQ(undoCount(), undoBefore);
  // (8, -6) is 10 pixels from it.
  ASSERT_LE(nearest(358, 294), 100.0);
  clickPreview(350 + 8, 300 - 6);
  ASSERT_EQ(lstCount(&layer->keyframes), 3);
  const Keyframe* point = nodeAt(layer, 1);
  EXPECT_EQ(point->kind, kKeyPathPoint);
  EXPECT_EQ(testState.composition.currentKeyframe, point);
  EXPECT_EQ(point->x % 2, 0);
  EXPECT_EQ(point->y % 2, 0);
  // The foot of the second click on the line is (350, 300) in the preview, (700, 600) in the
  // frame. The tolerance of 4 leaves room for the spacing of the samples and for the rounding to
  // even.
  EXPECT_NEAR(point->x, 700, 4);
  EXPECT_NEAR(point->y, 600, 4);
  EXPECT_EQ(key->segmentType, 1);
  EXPECT_EQ(testState.composition.currentFrame, pathPointFrame(layer, point));
  EXPECT_EQ(undoCount(), undoBefore + 1);
  EXPECT_EQ(testState.composition.modified, 1);
}

// The release inside clickPreview does not end the drag it started; the next press does. The
// pointer is relative during the drag and the handle moves as the size grows, so the commit has to
// set the pointer to the handle's new place.
TEST_F(Drag, AClickOnAHandleStartsItsDragAndTheCommitPutsThePointerOnTheHandle) {
  const HandleRect& size = testState.editor.handles.sizeHandleRect;
  ASSERT_NE(size.left, kEmptyHandle);
  // The middle is worked out before the click, because size refers to the live rectangle, which
  // changes when the preview is drawn again.
  const int32_t x = size.left + (size.right - size.left) / 2, y = size.top + (size.bottom - size.top) / 2;
  clickPreview(x, y);
  ASSERT_EQ(loop.drag.mode, DragMode::sizeKey);
  EXPECT_EQ(loop.drag.startedByButton, 0);
  nudge(40, 20);
  EXPECT_EQ(key->width, 680);
  click();
  expectDragOver();
  EXPECT_EQ(key->width, 680);
  int16_t px = 0, py = 0;
  ugGetPointerPos(&px, &py);
  const HandleRect& moved = testState.editor.handles.sizeHandleRect;
  EXPECT_EQ(px, testState.editor.previewScreenX + moved.left + (moved.right - moved.left) / 2);
  EXPECT_EQ(py, testState.editor.previewScreenY + moved.top + (moved.bottom - moved.top) / 2);
}

// With the frame halved, the marker of the second key is at (800, 450) and the other layer's box
// is centred on (800, 100). Selecting also takes the current frame to the key's own, but it is no
// edit: no undo step and no modified flag.
TEST_F(Drag, AClickOnAnotherKeysMarkerSelectsItAndOnAnotherLayersBoxThatLayer) {
  Keyframe* second = nodeAt(layer, 1);
  second->x = 1600;
  second->y = 900;
  Layer* other = addLayer(kSourceColour, 1);
  firstKey(other)->x = 1600;
  firstKey(other)->y = 200;
  select(layer, key);
  refreshPreview(&testState);
  clickPreview(800, 450);
  EXPECT_EQ(testState.composition.currentKeyframe, second);
  EXPECT_EQ(testState.composition.currentFrame, second->frame);
  // A box that was never drawn counts for nothing, whatever its corners say.
  Layer* undrawn = addLayer(kSourceColour, 1);
  undrawn->boxValid = 0;
  // Four x, y corners of a square that holds each point of the preview. If boxValid were ignored,
  // this layer could take the click meant for the other one. There is no refresh after this, since
  // drawing could replace the box.
  const int16_t everywhere[8] = {-5000, -5000, 5000, -5000, 5000, 5000, -5000, 5000};
  std::copy(everywhere, everywhere + 8, undrawn->boxCorners);
  lstRemove(&testState.composition.layers, &undrawn->link);
  lstInsert(&testState.composition.layers, nullptr, &undrawn->link);
  clickPreview(800, 100);
  EXPECT_EQ(testState.composition.currentLayer, other);
  EXPECT_EQ(testState.composition.currentKeyframe, firstKey(other));
  EXPECT_EQ(undoCount(), 0);
  EXPECT_EQ(testState.composition.modified, 0);
}

// The key's centre is at 1922 / 2 = 961, while the preview ends at 960. The click at 957 hits the
// part of the marker that still shows, and the view zooms out so that the selected key can be seen
// whole.
TEST_F(Drag, SelectingAKeyJustOutsideTheFrameByItsMarkerZoomsOut) {
  // Its centre lies beyond the preview's right edge; the marker's left half shows.
  Keyframe* second = nodeAt(layer, 1);
  second->x = 1922;
  second->y = 540;
  select(layer, key);
  refreshPreview(&testState);
  clickPreview(957, 270);
  ASSERT_EQ(testState.composition.currentKeyframe, second);
  EXPECT_EQ(testState.editor.zoomedOut, 1);
  EXPECT_EQ(testState.composition.modified, 0);
}

// The confirm key and a click on the current layer, at (150, 150), both leave the mode running.
// The click at (750, 400) hits the other layer, which then takes over the keys and the start and
// end frames in one undo step; its own three keys are replaced by the two of the source.
TEST_F(Drag, PickLayerIgnoresTheCurrentLayerAndGivesAnotherOneItsMotion) {
  layer->startFrame = 10;
  layer->endFrame = 80;
  key->x = 300;
  key->y = 300;
  key->cropLeft = 0;  // a colour area has no source to crop: the crop goes
  key->cropTop = 0;
  key->cropRight = 99;
  key->cropBottom = 99;
  Layer* other = addLayer(kSourceColour, 3);
  firstKey(other)->x = 1500;
  firstKey(other)->y = 800;
  select(layer, key);
  refreshPreview(&testState);
  beginDrag(&testState, &loop, DragMode::pickLayer, 1);
  ASSERT_EQ(loop.drag.mode, DragMode::pickLayer);
  hitKey(kUgKeyConfirm);
  EXPECT_EQ(loop.drag.mode, DragMode::pickLayer);
  clickPreview(150, 150);
  EXPECT_EQ(loop.drag.mode, DragMode::pickLayer);
  EXPECT_EQ(undoCount(), 0);
  clickPreview(750, 400);
  EXPECT_EQ(loop.drag.mode, DragMode::none);
  EXPECT_NE(testState.editor.mainPanel, nullptr);
  EXPECT_EQ(testState.composition.currentLayer, other);
  EXPECT_EQ(keyFrames(other), keyFrames(layer));
  EXPECT_EQ(other->startFrame, 10);
  EXPECT_EQ(other->endFrame, 80);
  EXPECT_EQ(firstKey(other)->x, 300);
  EXPECT_EQ(firstKey(other)->cropLeft, -1);
  EXPECT_EQ(testState.composition.currentKeyframe, firstKey(other));
  EXPECT_EQ(undoCount(), 1);
  EXPECT_EQ(testState.composition.modified, 1);
}

// No pointer motion is needed: beginDrag itself zooms out, because a layer whose first key is at x
// = -300 could not be clicked otherwise.
TEST_F(Drag, PickLayerZoomsOutWhenAnotherLayerStartsOutsideTheFrame) {
  Layer* other = addLayer(kSourceColour, 1);
  firstKey(other)->x = -300;
  rebuildAllPaths(&testState);
  beginDrag(&testState, &loop, DragMode::pickLayer, 1);
  EXPECT_EQ(testState.editor.zoomedOut, 1);
  EXPECT_EQ(testState.previewGeometry.zoomDivisor, 3);
  closeWindow();
}

// The current frame is set to 0 first, so that the commit has to move it. The frame to expect is
// asked for after the commit, from the path as the drag left it.
TEST_F(Drag, MovingAPathPointInTheTimeViewTakesTheCurrentFrameToItsTime) {
  Layer* points = layerWithKeys(kSourceColour, 0, 99, {0, kPoint, 99});
  Keyframe* point = nodeAt(points, 1);
  testState.editor.editorView = kTimeView;
  select(points, point);
  testState.composition.currentFrame = 0;
  beginDrag(&testState, &loop, DragMode::moveKey, 1);
  nudge(600, 0);
  hitKey(kUgKeyConfirm);
  expectDragOver();
  EXPECT_EQ(point->x, 105 + 600);
  EXPECT_GT(testState.composition.currentFrame, 0);
  EXPECT_EQ(testState.composition.currentFrame, pathPointFrame(points, point));
}

// There is a second layer to pick, so the test shows that the close ended the mode and not a lack
// of choices. The close is used up by the mode and does not leave the editor.
TEST_F(Drag, CancellingPickLayerChangesNothing) {
  addLayer(kSourceColour, 1);
  rebuildAllPaths(&testState);
  beginDrag(&testState, &loop, DragMode::pickLayer, 1);
  closeWindow();
  EXPECT_EQ(loop.drag.mode, DragMode::none);
  EXPECT_NE(testState.editor.mainPanel, nullptr);
  EXPECT_FALSE(left);
  EXPECT_EQ(testState.composition.currentLayer, layer);
  EXPECT_EQ(undoCount(), 0);
}

// The snap toggle stands for the option of its own drag mode: sizeGridOn here, angleSnapOn in the
// rotate drag. The picture toggle is 0 while the picture shows and 1 while it is hidden.
// Cancelling does not take the options back, as the second panel still has it at 1.
TEST_F(Drag, TheValuePanelsTogglesSwitchTheirDragsOptionAndThePicture) {
  Composition& c = testState.composition;
  c.gridOn = 1;
  c.sizeGridOn = 0;
  layer->showPicture = 1;
  beginDrag(&testState, &loop, DragMode::sizeKey, 1);
  const AuxPanelGadgets& g = testState.editor.gadgets.aux;
  ASSERT_NE(guiGadget(g.snapToggle), nullptr);
  EXPECT_EQ(guiGadget(g.snapToggle)->state, 0) << "the size grid's, not the position grid's";
  EXPECT_EQ(guiGadget(g.pictureToggle)->state, 0);
  hitKey('r');
  EXPECT_EQ(c.sizeGridOn, 1);
  EXPECT_EQ(c.gridOn, 1);
  hitKey('b');
  EXPECT_EQ(layer->showPicture, 0);
  EXPECT_EQ(loop.drag.mode, DragMode::sizeKey);
  closeWindow();
  EXPECT_EQ(undoCount(), 0);
  beginDrag(&testState, &loop, DragMode::rotateKey, 1);
  EXPECT_EQ(guiGadget(testState.editor.gadgets.aux.snapToggle)->state, 0);
  EXPECT_EQ(guiGadget(testState.editor.gadgets.aux.pictureToggle)->state, 1);
  closeWindow();
}

// The rows cover what splitting an angle into whole degrees and hundredths can lose: the leading
// zero of 12.05, the trailing one of 7.50, and the sign of -0.5, whose whole part is 0.
TEST_F(Drag, TheValueTextsReadAsTheUserExpects) {
  struct Case {
    int32_t kind;
    int16_t x, y, width, height;
    double angle;
    const char16_t* text;
  };
  const Case cases[] = {
      {kDragAngle, 0, 0, 0, 0, 12.05, u"12.05\u00B0"},
      {kDragAngle, 0, 0, 0, 0, 7.5, u"7.50\u00B0"},
      {kDragAngle, 0, 0, 0, 0, -0.5, u"-0.50\u00B0"},
      {kDragAngle, 0, 0, 0, 0, -12.25, u"-12.25\u00B0"},
      {kDragSize, 0, 0, 1280, 720, 0.0, u"1280\u00D7720"},
      {kDragPosition, -12, 3000, 0, 0, 0.0, u"-12, 3000"},
  };
  for (const Case& k : cases) {
    // The panel is given a copy, so the key in the composition stays as it is. No drag runs here;
    // the panel is opened directly and closed at the end of each case.
    Keyframe value = *key;
    value.x = k.x;
    value.y = k.y;
    value.width = k.width;
    value.height = k.height;
    value.angle = k.angle;
    ASSERT_EQ(openValuePanel(&testState, &request, 1, k.kind, layer, &value), 0);
    const AuxPanelGadgets& g = testState.editor.gadgets.aux;
    const UgElementHandle text = k.kind == kDragSize ? g.sizeText : k.kind == kDragAngle ? g.angleText : g.positionText;
    EXPECT_EQ(textOf(text), k.text);
    // All three values change, so that showDragValue has to give a new text whichever kind the
    // panel shows.
    value.angle += 1.0;
    value.x += 1;
    value.width += 2;
    showDragValue(&testState, &value, k.kind);
    EXPECT_NE(textOf(text), k.text);
    closeAuxPanels(&testState);
  }
}

// One pixel is one frame: 20 + 7 = 27, with the vertical offset ignored, and 500 more stops at the
// last frame, 99, whose key becomes current. The scrub opens by the panel's button and not by
// beginDrag, so its input comes through the aux panel's commands.
TEST_F(Drag, TheTimeScrubFollowsThePointerAndItsPanelSitsWhereTheControlPanelWas) {
  testState.editor.editorView = kTimeView;
  Composition& c = testState.composition;
  c.currentFrame = 20;
  UgElementHandle firstSlider = kUgNoElement;
  // The first round ends with a close, which goes back to frame 20, and the second with a click,
  // which keeps 99.
  for (int32_t atBottom : {1, 0}) {
    loop.panelAtBottom = atBottom;
    ASSERT_EQ(buildEditorPanel(&testState, &request, atBottom, 0, c.editMode), 0);
    ASSERT_NE(testState.editor.gadgets.main.timeScrubButton, kUgNoElement);
    hitKey('1');  // the scrub button's key
    ASSERT_NE(testState.editor.timePanel, nullptr);
    EXPECT_EQ(testState.editor.mainPanel, nullptr);
    EXPECT_EQ(testState.editor.timeSliderHeld, 1);
    // The second scrub takes the first one's virtual slider, set to the present frame.
    if (firstSlider == kUgNoElement) firstSlider = testState.editor.gadgets.aux.timeScrubSlider;
    EXPECT_EQ(testState.editor.gadgets.aux.timeScrubSlider, firstSlider);
    const UgRect r = rectOf(testState.editor.timePanel);
    EXPECT_NEAR(r.x + r.width / 2, screenWidth / 2, 1);
    if (atBottom == 1) EXPECT_GT(r.y, screenHeight / 2);
    else EXPECT_LT(r.y + r.height, screenHeight / 2);
    nudge(7, 30);
    EXPECT_EQ(c.currentFrame, 27);
    XChar code[kUgValueTextLength];
    ugSliderCallbackFramesTime(27, code);
    EXPECT_EQ(textOf(testState.editor.gadgets.aux.timeCodeText), std::u16string(code));
    nudge(500, 0);
    EXPECT_EQ(c.currentFrame, 99);
    EXPECT_EQ(c.currentKeyframe, lastKey(layer));
    if (atBottom == 1) {
      closeWindow();  // cancels the scrub: back to the first frame
      EXPECT_EQ(c.currentFrame, 20);
    } else {
      click();
      EXPECT_EQ(c.currentFrame, 99);
    }
    EXPECT_FALSE(left);
    EXPECT_EQ(testState.editor.timePanel, nullptr);
    EXPECT_NE(testState.editor.mainPanel, nullptr);
    EXPECT_EQ(testState.editor.timeSliderHeld, 0);
    EXPECT_FALSE(guiHeadlessRelativePointer());
    // The second round starts from the same frame as the first, so the sums above hold in both.
    c.currentFrame = 20;
  }
  EXPECT_EQ(c.modified, 0);
}

// mo3 edit on a 1920 x 1080 project, whose preview fills the 1920 x 1080 headless
// screen one to one, driven by a script; the composition read back with mo3 export.
class ScriptedDrag : public ::testing::Test {
 protected:
  // The scene is a generated pattern, so no media file has to exist. A fresh home keeps the runs
  // of one test apart from another's.
  void SetUp() override {
    dir = freshTestHome();
    project = dir + "/project.json";
    write(project, R"({"home": "home", "format": {"width": 1920, "height": 1080, "pixelAspect": 1000},
      "scenes": [{"id": 4097, "name": "Bars", "source": "pattern:bars", "frames": 100}],
      "activeScene": 4097, "effect": {"frames": 100}})");
  }
  static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  // Gives the status as std::system returns it, 0 for success. The output goes to out and the
  // error output is added to one log, which edit reads for its messages.
  int run(const std::string& args, const std::string& out) const {
    const std::string command = std::string(MO3_BINARY_PATH) + " " + args + " >" + out + " 2>>" + dir + "/mo3.log";
    return std::system(command.c_str());
  }
  // Imports the composition (options and layers), edits it with the script and
  // returns what was saved.
  nlohmann::json edit(const std::string& composition, const std::string& script) {
    // Import, edit and export are three separate processes, so what comes back has been through
    // the saved project and not just the editor's memory.
    write(dir + "/comp.json", composition);
    write(dir + "/script.txt", script);
    EXPECT_EQ(run("import " + project + " " + dir + "/comp.json", "/dev/null"), 0);
    EXPECT_EQ(run("edit --headless --script " + dir + "/script.txt " + project, "/dev/null"), 0)
        << readFile(dir + "/mo3.log");
    EXPECT_EQ(run("export " + project, dir + "/out.json"), 0);
    // An exit status of 0 is not enough: a log line that mentions the script fails the test as
    // well.
    EXPECT_EQ(readFile(dir + "/mo3.log").find("script"), std::string::npos) << readFile(dir + "/mo3.log");
    return nlohmann::json::parse(readFile(dir + "/out.json"));
  }
  // The indices and names have to exist: on a const value, operator[] of the JSON library does not
  // add or check for them.
  static const nlohmann::json& keyAt(const nlohmann::json& c, int layer, int key) {
    return c["layers"][layer]["keyframes"][key];
  }
  std::string dir, project;
};

// One colour area with two keys; the first, current, 200 x 100 at (400, 300): its move
// handle is at (400, 300), the size handle at (500, 350), the rotate handle at (500, 250).
constexpr const char* kTwoKeys = R"({"backgroundType": 4, "gridOn": %GRID%, "gridStepX": 16,
  "gridStepY": 16, "selectedLayer": 0, "selectedKey": 0, "layers": [{"sourceType": 4,
  "keyframes": [{"frame": 0, "x": 400, "y": 300, "width": 200, "height": 100, "angle": %ANGLE%},
                {"frame": 99, "x": 1000, "y": 300, "width": 200, "height": 100}]}]})";

// 6 and 7 are the lengths of the two placeholders, so they have to change with them.
std::string twoKeys(int grid, double angle = 0.0) {
  std::string s = kTwoKeys;
  s.replace(s.find("%GRID%"), 6, std::to_string(grid));
  s.replace(s.find("%ANGLE%"), 7, std::to_string(angle));
  return s;
}

// The press at 404 still hits the handle at 400 and its release leaves the drag running. A burst
// of 2000 Left keys counts as one step, 400 to 384. The y of 300 is not on the grid and falls to
// 18 * 16 = 288. The last press commits, and the close then finds no drag and leaves.
TEST_F(ScriptedDrag, TheGridHoldsTheKeyAndACursorKeyBurstMovesItOneLine) {
  // 403, 403 and 401 fall back to 400 on the grid; the burst moves it to the line before.
  const nlohmann::json c = edit(twoKeys(1), "press 404 300\nrelease\nnudge 3 0\nnudge 3 0\nnudge 1 0\n"
                                            "key Left x2000\npress\nclose\n");
  EXPECT_EQ(keyAt(c, 0, 0)["x"], 384);
  EXPECT_EQ(keyAt(c, 0, 0)["y"], 288);
}

// With the grid off the position is free, and the sums far past the area are cut to its edges:
// 3839 to the right and -1080 at the top. The option switched during the drag is saved with the
// composition.
TEST_F(ScriptedDrag, TheSnapKeyTurnsTheGridOffAndHugeOffsetsStopAtTheBounds) {
  const nlohmann::json c = edit(twoKeys(1), "press 400 300\nrelease\nkey r\nnudge 65535 -65535\n"
                                            "nudge 65535 -65535\npress\nclose\n");
  EXPECT_EQ(c["gridOn"], 0);
  EXPECT_EQ(keyAt(c, 0, 0)["x"], 2 * 1920 - 1);
  EXPECT_EQ(keyAt(c, 0, 0)["y"], -1080);
}

// If the first close had left the editor, the second drag would not have run and the key would
// still be at (400, 300).
TEST_F(ScriptedDrag, ACloseCancelsTheDragAndOnlyASecondOneLeaves) {
  // The size drag is taken back; the move drag after it still runs and is kept.
  const nlohmann::json c = edit(twoKeys(0), "press 500 350\nrelease\nnudge 31 -17\nkey Right\nclose\n"
                                            "press 400 300\nrelease\nnudge 20 10\nkey Enter\nclose\n");
  EXPECT_EQ(keyAt(c, 0, 0)["width"], 200);
  EXPECT_EQ(keyAt(c, 0, 0)["height"], 100);
  EXPECT_EQ(keyAt(c, 0, 0)["x"], 420);
  EXPECT_EQ(keyAt(c, 0, 0)["y"], 310);
}

// A press without a position commits where the pointer is. The turn by 0.5 degrees ends at 0.4, so
// the size handle is still close enough to (500, 350) for the second drag. Its width of 209 is
// evened to 208, and the height stops at 10.
TEST_F(ScriptedDrag, ARotateDragWrapsAroundAndSizesStayEven) {
  const nlohmann::json c = edit(twoKeys(0, 359.9), "press 500 250\nrelease\nnudge 5 0\npress\n"
                                                   "press 500 350\nrelease\nnudge 9 -1000\npress\nclose\n");
  EXPECT_NEAR(keyAt(c, 0, 0)["angle"].get<double>(), 0.4, 1e-9);
  EXPECT_EQ(keyAt(c, 0, 0)["width"], 208);
  EXPECT_EQ(keyAt(c, 0, 0)["height"], 10);
}

TEST_F(ScriptedDrag, ATimeScrubSelectsTheKeyOfTheFrameItEndsOnOrGoesBackWhenClosed) {
  // The time view ('9'), then the scrub ('1') to the last frame, where the last key is
  // selected; a close takes the scrub back to frame 0 and its key.
  for (const char* end : {"press\n", "close\n"}) {
    // The offsets add up to 150 frames, past the last one, so the scrub stands at 99 when the
    // press or the first close ends it. The close after that leaves the editor.
    const nlohmann::json c = edit(twoKeys(0), std::string("key 9\nkey 1\nnudge 60 0\nnudge 90 0\n") + end + "close\n");
    EXPECT_EQ(c["selectedKey"], std::string(end) == "press\n" ? 1 : 0) << end;
  }
}

// Screenshots of a move drag with its value panel and of a time scrub with its time
// panel over the demo project, below the working folder (editor-screenshots/) for a
// person to look at.
class DemoDrag : public Drag {
 protected:
  // Calls the set-up of GuiTest and passes over those of Drag and PreviewTest, because the demo
  // project brings its own composition. What the drags need from them is repeated here; layer and
  // key stay null until a test sets them.
  void SetUp() override {
    GuiTest::SetUp();
    liveAtStart = hostSession().liveImages;
    ASSERT_FALSE(openDemoProject(&testState, MO3_SOURCE_DIR, MO3_BINARY_PATH, testFolder()).empty());
    hostSession().screenWidth = screenWidth;
    hostSession().screenHeight = screenHeight;
    setOverlayMetrics(&testState.overlay, screenWidth);
    testState.editor.editorScreen = screen;
    loop.request = request;
    loop.panelAtBottom = 1;
    rebuildAllPaths(&testState);
    std::filesystem::create_directories("editor-screenshots");
  }
  // The least size of 20000 bytes catches a screen with next to nothing on it, as plain areas
  // compress to very little.
  void shoot(const std::string& name) {
    std::string error;
    const std::string path = "editor-screenshots/" + name;
    ASSERT_TRUE(guiWriteScreenshot(path, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 20000u);
  }
};

TEST_F(DemoDrag, MoveDragWithItsValuePanelAndTimeScrubWithItsTimePanel) {
  // The test card, a clip: its frozen picture follows the pointer.
  Composition& c = testState.composition;
  c.currentLayer = asLayer(lstGetNth(&c.layers, 3));
  ASSERT_NE(c.currentLayer, nullptr);
  c.currentKeyframe = firstKey(c.currentLayer);
  testState.editor.editorView = kPathView;
  ASSERT_EQ(buildEditorPanel(&testState, &request, 1, 0, 5), 0);
  refreshPreview(&testState);
  key = c.currentKeyframe;
  const int32_t x = key->x, y = key->y;
  beginDrag(&testState, &loop, DragMode::moveKey, 1);
  ASSERT_NE(testState.editor.valuePanel, nullptr);
  EXPECT_NE(testState.editor.dragSourcePicture, nullptr);
  // Ten small steps with no grid add up without loss: 10 * -12 = -120 across and 10 * 6 = 60 down.
  for (int i = 0; i < 10; ++i) nudge(-12, 6);
  EXPECT_EQ(key->x, x - 120);
  EXPECT_EQ(key->y, y + 60);
  const std::string want = std::to_string(x - 120) + ", " + std::to_string(y + 60);
  // The text is digits, signs, a comma and a space, so copying it char by char into UTF-16 is
  // exact.
  EXPECT_EQ(textOf(testState.editor.gadgets.aux.positionText), std::u16string(want.begin(), want.end()));
  shoot("move-drag.png");
  hitKey(kUgKeyConfirm);
  expectDragOver();

  testState.editor.editorView = kTimeView;
  c.currentFrame = 10;
  refreshPreview(&testState);
  // The panel is built again after the change of view, since the scrub button that the next key
  // presses belongs to the time view.
  ASSERT_EQ(buildEditorPanel(&testState, &request, 1, 0, c.editMode), 0);
  hitKey('1');  // the scrub button's key
  nudge(40, 0);
  EXPECT_EQ(c.currentFrame, 50);
  shoot("time-scrub.png");
  click();
  EXPECT_EQ(testState.editor.timePanel, nullptr);
}

}  // namespace
