// The GUI toolkit headless: panels and gadgets, hit-testing, the 44-byte messages of
// every kind, gadget behaviour (sliders, toggles, check boxes, popups, tabs), the
// pointer modes, refresh holds and the handling of bad input.
#include <gtest/gtest.h>

#include <cstring>

#include "gui/elements.h"
#include "gui/gadget_kinds.h"
#include "gui/gadget_slider.h"
#include "gui/headless.h"
#include "gui/gui_state.h"
#include "gui/hit_test.h"
#include "gui/popup_list.h"
#include "gui/receive.h"
#include "msgq/message_queue.h"
#include "support/gui_fixture.h"

namespace {

// Drives the toolkit with injected pointer, key and close input and compares the messages that
// come out of the queue with the state kept in the gadgets. Most tests share a panel placed at
// 100, 400 on the fixture's screen, so a gadget's screen position is its own offset plus that
// corner. The usual order is to add gadgets, inject, drain the queue and then read gadget state.
// Gadgets are named by handles, and a handle is looked up again for each check because removing a
// panel ends the gadgets on it.
struct Centre {
  int32_t x;
  int32_t y;
};

// Gives screen coordinates, ready for the inject calls. The gadget must still exist: guiGadget()
// returns null once its panel is removed, so a test that clicks on a removed gadget's place takes
// the centre first.
Centre centreOf(UgElementHandle e) {
  const GuiRect r = guiGadgetScreenRect(guiGadget(e));
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// The button input is given no position of its own, so the move has to come first to decide where
// the press lands. The button stays down, which lets a test add moves before releaseAt() and so
// make a drag.
void pressAt(int32_t x, int32_t y) {
  guiInjectMove(x, y);
  GuiInput in;
  in.kind = GuiInputKind::kButtonDown;
  guiInject(in);
}

void releaseAt(int32_t x, int32_t y) {
  guiInjectMove(x, y);
  GuiInput in;
  in.kind = GuiInputKind::kButtonUp;
  guiInject(in);
}

class Toolkit : public GuiTest {
 protected:
  // The base set-up runs first because the panel is created on its screen. A failed ASSERT here
  // makes the test framework skip the test body, so tests may use panel without checking it.
  void SetUp() override {
    GuiTest::SetUp();
    panel = ugCreatePanel(screen, 100, 400, 800, 240, kUgPanelOverlay, kUgPanelOverlay2);
    ASSERT_NE(panel, nullptr);
  }
  UgPanel* panel = nullptr;
};

// Each kind finds its own record (a kind added to GadgetKind out of step with the
// table shows here), every record draws, and a kind that drags its own way also
// ends and cancels the drag.
TEST(GadgetKinds, EveryKindFindsItsOwnCompleteRecord) {
  const std::pair<GadgetKind, const GuiGadgetKind*> kinds[] = {
      {GadgetKind::kImageButton, &kGuiImageButtonKind}, {GadgetKind::kCheckBox, &kGuiCheckBoxKind},
      {GadgetKind::kSlider, &kGuiSliderKind},           {GadgetKind::kPopup, &kGuiPopupKind},
      {GadgetKind::kTextButton, &kGuiTextButtonKind},   {GadgetKind::kTextGadget, &kGuiTextGadgetKind},
      {GadgetKind::kStringGadget, &kGuiStringGadgetKind}, {GadgetKind::kTextTab, &kGuiTabKind},
      {GadgetKind::kList, &kGuiListKind},               {GadgetKind::kSwatch, &kGuiSwatchKind},
      {GadgetKind::kIcon, &kGuiIconKind},               {GadgetKind::kPicture, &kGuiPictureKind},
  };
  // Comparing addresses proves that the lookup returns this very record, not one with similar
  // contents. The trace adds the kind's number to a failure, since the loop checks them all on the
  // same lines.
  for (const auto& [kind, record] : kinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_EQ(&guiGadgetKind(kind), record);
    EXPECT_NE(record->draw, nullptr);
    // Both sides are true or both false: a kind with drag needs release and cancel as well, and a
    // kind without drag may not have the two together.
    EXPECT_EQ(record->drag != nullptr, record->release != nullptr && record->cancel != nullptr);
  }
}

TEST_F(Toolkit, GadgetsGetDistinctHandlesAndAreFoundWhereTheyStand) {
  const UgElementHandle button = ugAddTextButton(panel, 10, 10, 100, 30, u"One", 0, nullptr);
  const UgElementHandle box = ugAddCheckBox(panel, 120, 10, 40, 30, 0, 0, nullptr);
  UgPanel* child = ugCreatePanel(panel, 300, 100, 200, 100, 0, 0);
  const UgElementHandle inChild = ugAddTextButton(child, 10, 10, 80, 30, u"Two", 0, nullptr);
  ASSERT_NE(button, kUgNoElement);
  EXPECT_NE(button, box);
  EXPECT_NE(box, inChild);

  // Positions add up through the parents: 100 + 300 gives x 400 and 400 + 100 gives y 500.
  const UgRect r = rectOf(child);
  EXPECT_EQ(r.x, 400);
  EXPECT_EQ(r.y, 500);
  EXPECT_EQ(r.width, 200);
  GuiRequest* active = guiActiveRequest();
  // The points are gadget centres worked out by hand: the button's is 100 + 10 + 50 = 160 across
  // and 400 + 10 + 15 = 425 down. The one in the child panel is 400 + 10 + 40 = 450 and 500 + 10 +
  // 15 = 525.
  EXPECT_EQ(guiGadgetAt(active, 160, 425), guiGadget(button));
  EXPECT_EQ(guiGadgetAt(active, 240, 425), guiGadget(box));
  EXPECT_EQ(guiGadgetAt(active, 450, 525), guiGadget(inChild));
  EXPECT_EQ(guiGadgetAt(active, 700, 425), nullptr);  // the panel, no gadget
  // A gadget is reachable through its own panel and its ancestors, not others.
  EXPECT_NE(guiPanelGadget(panel, inChild), nullptr);
  EXPECT_EQ(guiPanelGadget(child, button), nullptr);
}

TEST_F(Toolkit, TabPanelHoldsItsPageBelowTheTabs) {
  const int32_t pageHeight = 90;
  // The panel's height is derived from the height wanted for the page, so that the page comes out
  // at exactly 90 with the tab strip on top of it.
  UgPanel* tabs = ugCreatePanel(panel, 10, 10, 500, ugGetTabPanelHeightFromUserHeight(pageHeight),
                                kUgPanelTabs, 0);
  UgPanel* page = ugGetTabUserPanel(tabs);
  ASSERT_NE(page, nullptr);
  const UgRect t = rectOf(tabs), p = rectOf(page);
  EXPECT_EQ(p.height, pageHeight);
  // Equal bottom edges mean that the whole difference in height lies above the page, where the
  // tabs stand.
  EXPECT_EQ(p.y + p.height, t.y + t.height);
  EXPECT_EQ(p.width, t.width);

  const UgElementHandle first = ugAddTextTab(tabs, 10, 0, 100, 28, u"First", kUgGadgetSelected, nullptr);
  const UgElementHandle second = ugAddTextTab(tabs, 120, 0, 100, 28, u"Second", kUgTabLast, nullptr);
  guiInjectClickOn(second);
  const auto messages = drain();
  ASSERT_EQ(messages.back().kind, kUgMsgGadget);
  EXPECT_EQ(messages.back().gadget.element, second);
  // Selecting one tab clears the other, though the message names just the tab that was clicked.
  EXPECT_EQ(guiGadget(second)->state, 1);
  EXPECT_EQ(guiGadget(first)->state, 0);

  // The page is built anew: removed with its gadgets, an empty one takes its place,
  // and the tabs keep their handles.
  const UgElementHandle onPage = ugAddCheckBox(page, 10, 10, 40, 28, 0, 0, nullptr);
  ASSERT_EQ(ugRemovePanel(page), 0);
  EXPECT_EQ(guiGadget(onPage), nullptr);
  // The old page pointer is dead from here on. Code that rebuilds a page has to ask for the new
  // one, as this call does.
  UgPanel* fresh = ugGetTabUserPanel(tabs);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(rectOf(fresh).height, pageHeight);
  EXPECT_NE(guiGadget(first), nullptr);
  EXPECT_EQ(ugGetTabUserPanel(panel), nullptr);  // not a tab panel
}

TEST_F(Toolkit, EveryMessageKindHasItsLayout) {
  const UgElementHandle button = ugAddTextButton(panel, 10, 10, 100, 30, u"Go", 0, nullptr);
  guiInjectMove(50, 60);
  guiInjectKey('k', 0x3);
  // This point lies above the panel, which starts at y 400. A click on the bare panel would report
  // nothing.
  guiInjectClick(700, 200);  // no gadget there: a button message
  guiInjectClickOn(button);
  GuiInput close;
  close.kind = GuiInputKind::kClose;
  guiInject(close);

  // With true the pointer motion is kept, which a plain drain() leaves out; the first check needs
  // it.
  std::vector<UgMessage> m = drain(true);
  ASSERT_GE(m.size(), 6u);
  EXPECT_EQ(m[0].kind, kUgMsgPointerMoved);
  // The fields are read by byte offset, so that a change in the structure's packing shows up. What
  // belongs to the kind starts at byte 12; for motion that is x, then y, 16 bits each.
  EXPECT_EQ(word16(m[0], 12), 50);
  EXPECT_EQ(word16(m[0], 14), 60);
  EXPECT_EQ(m[1].kind, kUgMsgKey);
  EXPECT_EQ(word16(m[1], 12), 'k');
  // The qualifier is 32 bits wide at offset 14, straight after the 16-bit code and so not aligned
  // to four bytes.
  EXPECT_EQ(word32(m[1], 14), 0x3);
  EXPECT_EQ(m[2].kind, kUgMsgKey);  // its release
  EXPECT_EQ(word32(m[2], 14), static_cast<int32_t>(0x3 | kUgQualifierKeyUp));
  const UgMessage* click = nullptr;
  const UgMessage* gadget = nullptr;
  // The two are looked up by kind, not by index, because the clicks also move the pointer and put
  // motion messages in between.
  for (const UgMessage& msg : m) {
    if (msg.kind == kUgMsgButton) click = &msg;
    if (msg.kind == kUgMsgGadget) gadget = &msg;
  }
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(word16(*click, 12), kUgButtonLeft);
  EXPECT_EQ(word16(*click, 14), 700);
  EXPECT_EQ(word16(*click, 16), 200);
  ASSERT_NE(gadget, nullptr);
  // Handle at 12, event at 16, value at 20. The handle and value are 32 bits, the event 16.
  EXPECT_EQ(word32(*gadget, 12), button);
  EXPECT_EQ(word16(*gadget, 16), kUgEventChanged);
  EXPECT_EQ(word32(*gadget, 20), 0);
  EXPECT_EQ(m.back().kind, kUgMsgClose);
}

TEST_F(Toolkit, PointerMotionWaitingInTheQueueIsReplaced) {
  guiInjectMove(10, 10);
  guiInjectMove(20, 30);
  guiInjectMove(40, 50);
  const auto m = drain(true);
  // Three moves leave one message with the last position. Tests that need each motion reported
  // must therefore drain between moves.
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].pointer.x, 40);
  EXPECT_EQ(m[0].pointer.y, 50);
}

TEST_F(Toolkit, SliderReportsPressChangesReleaseAndCancel) {
  const UgElementHandle s = ugAddSlider(panel, 20, 60, 600, 30, 0, 100, 40, u"%ld", nullptr,
                                        kUgSliderValueText, nullptr);
  // The knob's place depends on the value, so it is asked for and not computed. The press has to
  // hit the knob: on the track it would change the value by a page instead of starting a drag.
  const GuiRect knob = guiSliderKnobRect(guiGadget(s));
  const int32_t kx = knob.x + knob.w / 2, ky = knob.y + knob.h / 2;

  pressAt(kx, ky);
  guiInjectMove(kx + 60, ky);
  guiInjectMove(kx + 120, ky);
  releaseAt(kx + 120, ky);
  std::vector<UgMessage> m = drain();
  ASSERT_GE(m.size(), 3u);
  EXPECT_EQ(m.front().gadget.event, kUgEventPressed);
  EXPECT_EQ(m.front().gadget.value, 40);
  EXPECT_EQ(m[1].gadget.event, kUgEventChanged);
  EXPECT_GT(m[1].gadget.value, 40);
  EXPECT_EQ(m.back().gadget.event, kUgEventReleased);
  const int32_t dragged = guiGadget(s)->slider.value;
  EXPECT_EQ(m.back().gadget.value, dragged);
  // Larger than the first change, so the second move was followed too and the drag did not stop
  // after one step.
  EXPECT_GT(dragged, m[1].gadget.value);

  // Escape during a drag puts the value back and reports it with event 4.
  const GuiRect again = guiSliderKnobRect(guiGadget(s));
  pressAt(again.x + again.w / 2, ky);
  guiInjectMove(again.x + again.w / 2 - 200, ky);
  guiInjectKey(kUgKeyEscape);
  m = drain();
  ASSERT_GE(m.size(), 3u);
  EXPECT_EQ(m.back().gadget.event, kUgEventCancelled);
  // The value is back to what it was at this press, the result of the first drag, not the 40 the
  // slider was made with.
  EXPECT_EQ(m.back().gadget.value, dragged);
  EXPECT_EQ(guiGadget(s)->slider.value, dragged);
  releaseAt(again.x, ky);  // the release after a cancel reports nothing more
  EXPECT_TRUE(drain().empty());
}

TEST_F(Toolkit, SliderTrackAndArrowsReportSingleChanges) {
  const UgElementHandle s = ugAddSlider(panel, 20, 60, 600, 30, 0, 100, 50, nullptr, nullptr, 0, nullptr);
  const GuiRect r = guiGadgetScreenRect(guiGadget(s));
  guiInjectClick(r.x + 5, r.y + 15);  // the arrow towards the minimum
  // The slider ends at x 720, so this is x 640, well right of a knob near the middle and short of
  // the arrow at the end.
  guiInjectClick(r.right() - 20 - 60, r.y + 15);  // the track right of the knob
  const auto m = drain();
  // Two messages for two clicks: arrow and track send neither a press nor a release event.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].gadget.event, kUgEventChanged);
  EXPECT_EQ(m[0].gadget.value, 49);
  EXPECT_EQ(m[1].gadget.event, kUgEventChanged);
  // Counted from the value the arrow left behind: 50 - 1 = 49, then 49 + 10 = 59.
  EXPECT_EQ(m[1].gadget.value, 59);  // a page: a tenth of the range
}

TEST_F(Toolkit, SliderValueTextFollowsFormatFormatterOrCallback) {
  UgGadExt* ext = ugAllocGadExt();
  ext->valueCallback = [](int32_t v) { return 2 * v; };
  const UgElementHandle doubled = ugAddSlider(panel, 20, 10, 400, 30, 1, 50, 7, nullptr, nullptr, kUgSliderCallbackText, ext);
  // The same ext with its callback is passed on purpose: the text flag, not the presence of a
  // callback, chooses what is shown, so 7 stays 7 and does not become 14.
  const UgElementHandle percent = ugAddSlider(panel, 20, 50, 400, 30, 0, 100, 7, u"%ld %%", nullptr, kUgSliderValueText, ext);
  // The time text depends on the frame rate: at 25 frames a second, 60 frames are 2 seconds and 10
  // frames, shown as 02:10.
  hostSession().format.fps = 25;
  const UgElementHandle time = ugAddSlider(panel, 20, 90, 400, 30, 0, 999, 60, nullptr, ugSliderCallbackFramesTime, kUgSliderValueText, nullptr);
  ugFreeGadExt(ext);
  EXPECT_EQ(guiSliderValueText(guiGadget(doubled), 7), u"14");
  EXPECT_EQ(guiSliderValueText(guiGadget(percent), 7), u"7 %");  // a callback only with 0x1A0000
  EXPECT_EQ(guiSliderValueText(guiGadget(time), 60), u"00:00:02:10");
}

TEST_F(Toolkit, TogglesAndCheckBoxesReportTheirNewState) {
  const UgElementHandle toggle = ugAddImageButton(panel, 10, 10, 40, 30, ugGetGuiResource(2),
                                                  kUgImageButtonToggle | kUgGadgetSelected, nullptr);
  const UgElementHandle plain = ugAddImageButton(panel, 60, 10, 40, 30, ugGetGuiResource(3), 0, nullptr);
  const UgElementHandle box = ugAddCheckBox(panel, 110, 10, 40, 30, 0, 0, nullptr);
  EXPECT_EQ(guiGadget(toggle)->state, 1);
  guiInjectClickOn(toggle);
  guiInjectClickOn(plain);
  guiInjectClickOn(box);
  guiInjectClickOn(box);
  const auto m = drain();
  // One message per click. The check box is clicked twice to show that it goes on and off again.
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].gadget.value, 0);  // the toggle went off
  EXPECT_EQ(m[1].gadget.value, 0);
  EXPECT_EQ(m[2].gadget.value, 1);
  EXPECT_EQ(m[3].gadget.value, 0);
  EXPECT_EQ(guiGadget(plain)->state, 0);  // a plain button keeps no state

  // Activating from code flips the toggle as a click does, from 0 back to 1.
  ugActivateElement(panel, toggle);
  EXPECT_EQ(guiGadget(toggle)->state, 1);
  ugChangeElement(panel, toggle, kUgAttrCheckState, 0, 1);
  EXPECT_EQ(guiGadget(toggle)->state, 0);
}

TEST_F(Toolkit, ExclusiveCheckBoxesKeepExactlyOneSet) {
  UgGadExt* ext = ugAllocGadExt();
  ext->exclusiveGroup = 1;
  UgElementHandle rows[3];
  // The rows stand at y 10, 50 and 90, and the first starts as the set one, so the group is valid
  // before any click.
  for (int i = 0; i < 3; ++i) rows[i] = ugAddCheckBox(panel, 200, 10 + 40 * i, 40, 30, i == 0, 0, ext);
  ugFreeGadExt(ext);
  guiInjectClickOn(rows[2]);
  guiInjectClickOn(rows[2]);  // clicking the set one keeps it set
  const auto m = drain();
  // The second click changes nothing, yet it is reported too, again with value 1. A receiver must
  // not take each message for a change.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].gadget.element, rows[2]);
  EXPECT_EQ(m[0].gadget.value, 1);
  EXPECT_EQ(m[1].gadget.value, 1);
  EXPECT_EQ(guiGadget(rows[0])->state + guiGadget(rows[1])->state + guiGadget(rows[2])->state, 1);
  // The rule holds for changes from code as well: setting one row clears the one that was set.
  ugChangeElement(panel, rows[1], kUgAttrCheckState, 1, 1);
  EXPECT_EQ(guiGadget(rows[2])->state, 0);
}

TEST_F(Toolkit, PopupListChoosesByPointerAndKeysAndClosesOnEscape) {
  const UgPopupEntry entries[] = {{u"Fill", nullptr}, {u"Stretch", nullptr}, {u"Tile", nullptr}};
  const UgElementHandle popup = ugAddPopup(panel, 10, 10, 200, 30, entries, 3, 0, 0, nullptr);
  // A pixel the open list will cover: x 140, y 480, at 1280 pixels a row. The popup ends at y 440,
  // so this is 40 below it. Its colour is kept to compare once the list has closed.
  const uint32_t before = ugGetVGAScreenAddress()[(400 + 10 + 30 + 40) * 1280 + 100 + 40];
  guiInjectClickOn(popup);
  // The click has to be handled before the entry rectangles are asked for, because they belong to
  // the open list.
  guiPumpPending();
  ASSERT_TRUE(guiPopupEntryRect(2).w > 0);
  const GuiRect tile = guiPopupEntryRect(2);
  guiInjectClick(tile.x + 5, tile.y + 5);
  auto m = drain();
  // Opening the list sends nothing; the choice alone is reported.
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].gadget.element, popup);
  EXPECT_EQ(m[0].gadget.value, 2);
  EXPECT_EQ(guiGadget(popup)->index, 2);
  // The screen under the list is as it was.
  EXPECT_EQ(ugGetVGAScreenAddress()[(400 + 10 + 30 + 40) * 1280 + 100 + 40], before);

  // The list opens on the current entry, so one step up from 2 chooses 1.
  guiInjectClickOn(popup);
  guiInjectKey(kUgKeyUp);
  guiInjectKey(kUgKeyConfirm);
  m = drain();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].gadget.value, 1);

  guiInjectClickOn(popup);
  guiInjectKey(kUgKeyEscape);
  EXPECT_TRUE(drain().empty());

  EXPECT_EQ(ugChangeElement(panel, popup, kUgAttrPopupIndex, 0, 1), 0);
  EXPECT_EQ(guiGadget(popup)->index, 0);
  // Three entries make 0 to 2 the valid indices. 3 is refused with -1.
  EXPECT_EQ(ugChangeElement(panel, popup, kUgAttrPopupIndex, 3, 1), -1);
}

TEST_F(Toolkit, ShortcutsActOnEnabledGadgetsWithTheirQualifiers) {
  const UgElementHandle plain = ugAddTextButton(panel, 10, 10, 100, 30, u"A", 0, nullptr);
  const UgElementHandle shifted = ugAddTextButton(panel, 120, 10, 100, 30, u"B", 0, nullptr);
  const UgElementHandle host = ugAddTextButton(panel, 230, 10, 100, 30, u"C", 0, nullptr);
  const UgElementHandle off = ugAddTextButton(panel, 340, 10, 100, 30, u"D", kUgGadgetDisabled, nullptr);
  ugChangeElement(panel, plain, kUgAttrShortcut, 't', 0);
  // The low 16 bits hold the key, 0x74 for 't', and the bits above them the qualifiers: 0x10000 is
  // qualifier 0x1, as injected below.
  ugChangeElement(panel, shifted, kUgAttrShortcut, 0x10074, 0);
  ugChangeElement(panel, host, kUgAttrShortcut, 0x4000E00A, 0);  // Home; bit 30 takes no key
  ugChangeElement(panel, off, kUgAttrShortcut, 'q', 0);
  // The same key twice, without and with the qualifier: each press must reach its own button, so
  // qualifiers are part of the match.
  guiInjectKey('t');
  guiInjectKey('t', 0x1);
  guiInjectKey(kUgKeyHome);
  guiInjectKey('q');  // the shortcut of a disabled gadget: nothing at all
  guiInjectKey('r');  // no shortcut: a key message
  const auto m = drain();
  // Three shortcuts give a gadget message each; 'r' gives two, its press and its release.
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].gadget.element, plain);
  EXPECT_EQ(m[1].gadget.element, shifted);
  EXPECT_EQ(m[2].gadget.element, host);
  EXPECT_EQ(m[3].kind, kUgMsgKey);
  EXPECT_EQ(m[3].key.code, 'r');
}

TEST_F(Toolkit, VirtualPointerReportsOffsetsFromWhereItWasPut) {
  ugVirtualPointerOn(0);
  EXPECT_TRUE(guiHeadlessRelativePointer());
  for (int step : {5, -3, 12}) {
    // The pointer is put back before each nudge, so the result is this one step from 640, 360, for
    // example 645, 355 for 5, and not a running sum.
    ugMoveVirtualPointer(640, 360);
    GuiInput nudge;
    nudge.kind = GuiInputKind::kPointerNudge;
    nudge.x = step;
    nudge.y = -step;
    guiInject(nudge);
    const auto m = drain(true);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].pointer.x, 640 + step);
    EXPECT_EQ(m[0].pointer.y, 360 - step);
  }
  // Relative motion is not held at the screen's edge.
  ugMoveVirtualPointer(1279, 0);
  GuiInput far;
  far.kind = GuiInputKind::kPointerNudge;
  far.x = 50;
  far.y = -50;
  guiInject(far);
  const auto m = drain(true);
  ASSERT_EQ(m.size(), 1u);
  // 1279 + 50, past the last column of a 1280-pixel row. Clamping here would lose motion a caller
  // needs to measure.
  EXPECT_EQ(m[0].pointer.x, 1329);
  // Signed, since the position may lie above or left of the screen, as -50 does here.
  int16_t x = 0, y = 0;
  ASSERT_EQ(ugGetPointerPos(&x, &y), 0);
  EXPECT_EQ(x, 1329);
  EXPECT_EQ(y, -50);
  ugVirtualPointerOff(0);
  EXPECT_FALSE(guiHeadlessRelativePointer());
}

TEST_F(Toolkit, VirtualSliderTurnsMotionIntoValuesUntilClickOrCancel) {
  // A virtual slider has no size and is never hit by the pointer. Once activated, it takes the
  // pointer's motion as its input.
  const UgElementHandle scrub = ugAddSlider(screen, 0, 0, 0, 0, 0, 99, 50, nullptr, nullptr, kUgSliderVirtual, nullptr);
  ASSERT_NE(scrub, kUgNoElement);
  ASSERT_EQ(ugActivateVirtualSlider(screen), 0);
  GuiInput nudge;
  nudge.kind = GuiInputKind::kPointerNudge;
  // One step of motion is one unit: 50 + 7 = 57. The next nudge would give 57 - 100 = -43 and is
  // held at 0.
  nudge.x = 7;
  guiInject(nudge);
  nudge.x = -100;  // clamped at the minimum
  guiInject(nudge);
  GuiInput button;
  // Pressing the button ends the scrub and keeps the value, reported as a release.
  button.kind = GuiInputKind::kButtonDown;
  guiInject(button);
  auto m = drain();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].gadget.element, scrub);
  EXPECT_EQ(m[0].gadget.event, kUgEventChanged);
  EXPECT_EQ(m[0].gadget.value, 57);
  EXPECT_EQ(m[1].gadget.value, 0);
  EXPECT_EQ(m[2].gadget.event, kUgEventReleased);

  ugActivateVirtualSlider(screen);
  nudge.x = 30;
  guiInject(nudge);
  GuiInput close;
  // While the slider is active, a close request cancels it instead of reaching the receiver as a
  // close message, hence two messages and not three.
  close.kind = GuiInputKind::kClose;
  guiInject(close);
  m = drain();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].gadget.event, kUgEventCancelled);
  EXPECT_EQ(m[1].gadget.value, 0);  // the value from before the activation
}

TEST_F(Toolkit, ABurstOfKeysWaitsInTheQueueAndIsCountedThere) {
  // Parks the pointer above the panel, so that the press below becomes a button message, and
  // drains the motion, which would otherwise be counted with the keys.
  guiInjectMove(600, 100);
  drain(true);
  GuiInput key;
  key.kind = GuiInputKind::kKeyDown;
  key.key = kUgKeyRight;
  for (int i = 0; i < 6; ++i) guiInject(key);  // auto-repeat: presses without releases
  GuiInput button;
  button.kind = GuiInputKind::kButtonDown;
  guiInject(button);
  UgMessage first;
  // Seven inputs went in, six keys and a button. This takes one, which leaves six to be counted.
  ASSERT_EQ(ugMsgQReceive(&first, kUgWaitForever), kUgMessageSize);
  EXPECT_EQ(first.key.code, kUgKeyRight);
  MsgQInfo info{};
  ASSERT_EQ(msgQInfoGet(ugGetOutputMsgQ(), &info), 0);
  EXPECT_EQ(info.messagesWaiting, 6);  // five more presses and the button
  // Draining as the editor does: key presses go, the first other message stays.
  UgMessage m;
  // The loop is bounded by the count taken before it, so it never waits on an empty queue. Five
  // keys pass and the button stops it on the sixth turn.
  for (int i = 0; i < info.messagesWaiting; ++i) {
    ASSERT_EQ(ugMsgQReceive(&m, kUgWaitForever), kUgMessageSize);
    if (m.kind != kUgMsgKey) break;
  }
  EXPECT_EQ(m.kind, kUgMsgButton);
  EXPECT_EQ(m.button.x, 600);
}

TEST_F(Toolkit, RemovedGadgetsNeverMatchAgain) {
  UgPanel* child = ugCreatePanel(panel, 10, 10, 300, 100, 0, 0);
  const UgElementHandle button = ugAddTextButton(child, 10, 10, 100, 30, u"Gone", 0, nullptr);
  const Centre at = centreOf(button);
  ASSERT_EQ(ugRemovePanel(child), 0);
  EXPECT_EQ(guiGadget(button), nullptr);
  // A stale handle is refused with -1 and does not reach another gadget, so callers may hold on to
  // handles after a panel is gone.
  EXPECT_EQ(ugChangeElement(panel, button, kUgAttrText, reinterpret_cast<intptr_t>(u"x"), 1), -1);
  EXPECT_EQ(ugDisableElement(panel, button), -1);
  guiInjectClick(at.x, at.y);
  EXPECT_TRUE(drain().empty());  // a click on the panel: nothing to report
  // The next gadget made gets a handle of its own.
  EXPECT_NE(ugAddTextButton(panel, 10, 10, 100, 30, u"New", 0, nullptr), button);
}

TEST_F(Toolkit, BadInputIsRefusedAndLogged) {
  UgPanel* child = ugCreatePanel(panel, 10, 10, 300, 100, 0, 0);
  ASSERT_EQ(ugRemovePanel(child), 0);
  // Holds the number of errors so far. The last check compares it again after all the refusals.
  const int32_t warnings = hostSession().errorsLogged;
  EXPECT_EQ(ugRemovePanel(child), -1);  // removed twice
  EXPECT_NE(hostSession().lastLogText.find("not a panel"), std::string::npos);
  EXPECT_EQ(ugRemovePanel(screen), -1);  // a request's own panel
  // The refusal must leave the list of requests alone, which is why its size is checked to be one
  // still.
  EXPECT_EQ(ureqCreateRequest(&request), -1);  // created again on top of itself
  EXPECT_NE(hostSession().lastLogText.find("already shown"), std::string::npos);
  EXPECT_EQ(guiState().requests.size(), 1u);

  // 40 bytes, four short of a GUI message. The queue takes none of it, so a receiver cannot get a
  // message with missing fields.
  uint8_t shortMessage[40] = {};
  EXPECT_EQ(msgQSend(queue, shortMessage, sizeof shortMessage), -1);
  MsgQInfo info{};
  msgQInfoGet(queue, &info);
  EXPECT_EQ(info.messagesWaiting, 0);

  const UgElementHandle field = ugAddStringGadget(panel, 10, 10, 300, 30, u"abc", 5, 0, nullptr);
  ugChangeElement(panel, field, kUgAttrStringText, reinterpret_cast<intptr_t>(u"much too long"), 1);
  // The limit of 5 given at creation counts the space, so the text is cut to "much " and not
  // refused.
  EXPECT_EQ(guiGadget(field)->text, u"much ");
  EXPECT_NE(hostSession().lastLogText.find("cut"), std::string::npos);
  EXPECT_EQ(ugChangeElement(panel, field, 12345, 0, 1), -1);
  EXPECT_EQ(hostSession().errorsLogged, warnings);  // warnings, not errors
}

TEST_F(Toolkit, StringGadgetReportsClicksAndTakesTextAndHelp) {
  ResStringTable* strings = resLoadStrings("montavo3");
  ASSERT_NE(strings, nullptr);
  const UgElementHandle field = ugAddStringGadget(panel, 10, 10, 300, 30, u"Caption", 200, 0, nullptr);
  ugChangeElement(panel, field, kUgAttrHelpTable, reinterpret_cast<intptr_t>(strings), 0);
  ugChangeElement(panel, field, kUgAttrHelpNumber, 117, 0);
  resFreeStrings(strings);  // the help text stays with the gadget
  EXPECT_EQ(guiGadget(field)->help, u"Show the caption");
  guiInjectClickOn(field);
  guiInjectKey('x');  // not editable: a key message, not text
  const auto m = drain();
  // One message for the click and two for the key, its press and its release.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].gadget.element, field);
  EXPECT_EQ(m[1].kind, kUgMsgKey);
  EXPECT_EQ(guiGadget(field)->text, u"Caption");
}

TEST_F(Toolkit, RefreshHoldsNestAndTheLastReleaseShowsEverything) {
  // Presents are counted from here, since setting up the panel may already have caused some.
  const int32_t before = guiHeadlessPresents();
  ugDisableRefresh(ugGetDefaultMonitor());
  ugDisableRefresh(ugGetDefaultMonitor());
  ugAddTextButton(panel, 10, 10, 100, 30, u"Held", 0, nullptr);
  ugRefresh(ugGetDefaultMonitor(), 0, 0, 99, 99);
  // Two holds need two releases. After the first, one hold remains and nothing may be shown yet.
  ugEnableRefresh(ugGetDefaultMonitor());
  EXPECT_EQ(guiHeadlessPresents(), before);
  ugEnableRefresh(ugGetDefaultMonitor());
  // One present covers both the added button and the refresh asked for during the hold.
  EXPECT_EQ(guiHeadlessPresents(), before + 1);
  ugRefresh(ugGetDefaultMonitor(), 0, 0, 9, 9);
  EXPECT_EQ(guiHeadlessPresents(), before + 2);
  ugEnableRefresh(ugGetDefaultMonitor());  // one release too many: logged, ignored
  ugRefresh(ugGetDefaultMonitor(), 0, 0, 9, 9);
  // The extra release neither presents by itself nor upsets the hold count: the refresh after it
  // adds exactly one.
  EXPECT_EQ(guiHeadlessPresents(), before + 3);
}

TEST_F(Toolkit, OutOfInputTheWaitingRequestIsClosed) {
  UgMessage m;
  // Nothing was injected, so a wait without limit would hang the test run. With input exhausted,
  // the receive returns a close message instead.
  ASSERT_EQ(ugMsgQReceive(&m, kUgWaitForever), kUgMessageSize);
  EXPECT_EQ(m.kind, kUgMsgClose);
  EXPECT_NE(hostSession().lastLogText.find("no more input"), std::string::npos);
}

}  // namespace
