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

// The lookup returns null once a gadget's handle is cleared or its page or panel has been
// replaced, so the tests below use a null result as proof that a gadget is gone.
const GuiGadget* gadget(UgElementHandle h) { return guiGadget(h); }

// A missing gadget counts as not enabled. An EXPECT_FALSE on this therefore passes both for a
// disabled gadget and for one that was not built; where the gadget has to exist, use
// disabledOnPage or check the gadget for null as well.
bool enabled(UgElementHandle h) {
  const GuiGadget* g = gadget(h);
  return g && !g->disabled;
}

// Every gadget now on the panel's tree.
std::vector<GuiGadget*> gadgetsOn(UgPanel* panel) {
  // A null panel gives an empty list, so a caller that expects gadgets should also check the count
  // or the panel.
  std::vector<GuiGadget*> out;
  if (panel) guiCollectGadgets(panel, &out);
  return out;
}

// These two return references into the live state, so they show the handles of the latest build. A
// test that wants to compare handles across a rebuild has to copy the struct or the handle first,
// because the rebuild overwrites it in place.
const MainPanelGadgets& mainGadgets() { return testState.editor.gadgets.main; }
const TabPageGadgets& page() { return testState.editor.gadgets.page; }

// The fixture gives a test an empty composition of 100 frames in the path view, with the strings
// and pictures loaded but no panel built. A test sets up its layers, selects one and then calls
// build; later changes to the model reach the gadgets through an updater or another build.
class EditorPanelTest : public GuiTest {
 protected:
  // The base class goes first because request, whose panel serves as the editor's screen below,
  // comes from it.
  void SetUp() override {
    GuiTest::SetUp();
    useFrame(1920, 1080, 100);
    EditorState& e = testState.editor;
    e.strings = resLoadStrings("montavo3");
    e.images = resLoadImages("montavo3");
    ASSERT_NE(e.strings, nullptr);
    ASSERT_NE(e.images, nullptr);
    // View 1 is the path view and 2 the time view. Tests that need the time view set it before
    // they build, since the view decides which gadgets are made.
    e.editorView = 1;
    e.editorScreen = request.panel;
    testState.composition.editMode = 1;
    testState.composition.backgroundType = kBackgroundColour;
    testState.composition.backgroundFit = 1;
  }
  // The panel is removed while the state still holds its pointer and handles; resetting the state
  // first would lose them. The base class comes last because the panel stands on its screen.
  void TearDown() override {
    removeEditorPanel(&testState);
    resetOperatorState(&testState);
    GuiTest::TearDown();
  }

  // Builds the full panel on the given tab. The tab goes into the composition as well as the
  // argument because buildTabPage and the updaters take only the state, so the two have to agree.
  // Building again without removing the old panel is allowed and replaces its gadgets and handles.
  void build(int32_t editMode, int32_t atBottom = 1) {
    testState.composition.editMode = editMode;
    ASSERT_EQ(buildEditorPanel(&testState, &request, atBottom, 0, editMode), 0);
  }
  // Layer and key are set together so that the key belongs to the layer; a null layer clears both.
  // The index counts nodes, path points included: with keys {0, 20, kPoint, 50, 80}, index 3 is
  // the key at frame 50. No gadget changes until the next build or updater call.
  static Layer* select(Layer* layer, int32_t keyIndex = 0) {
    testState.composition.currentLayer = layer;
    testState.composition.currentKeyframe = layer ? nodeAt(layer, keyIndex) : nullptr;
    return layer;
  }
};

using PageMember = UgElementHandle TabPageGadgets::*;

// Unlike !enabled(), this is false for a gadget that does not exist, so it proves that the gadget
// was built and is greyed out.
bool disabledOnPage(PageMember m) {
  const GuiGadget* g = gadget(testState.editor.gadgets.page.*m);
  return g && g->disabled;
}

// What a gadget shows: its enabled state, check or toggle state, popup index, slider
// range and value, and its text.
struct Shown {
  // everythingShown fills these members by position, so their order must match the list there.
  // Pictures, help and labels are not part of it, and a change to one of those alone would go
  // unnoticed in a comparison.
  bool disabled;
  int32_t state, index, minimum, maximum, value;
  std::u16string text;
  // The memberwise comparison lets two whole vectors of these be compared with EXPECT_EQ and
  // EXPECT_NE.
  bool operator==(const Shown&) const = default;
};
// Takes a copy of the values, not of the gadget pointers, so that an earlier result can be
// compared with the panel after the updaters have run.
std::vector<Shown> everythingShown(UgPanel* panel) {
  std::vector<Shown> out;
  for (const GuiGadget* g : gadgetsOn(panel))
    out.push_back({g->disabled, g->state, g->index, g->slider.minimum, g->slider.maximum,
                   g->slider.value, g->text});
  return out;
}

// The page holds one tab's gadgets at a time, so these calls also run the updaters of tabs whose
// handles are kUgNoElement. They have to cope with that, as they have to cope with a panel that
// has been removed.
void runEveryUpdater() {
  updateLayerNavigation(&testState);
  updateCurrentTab(&testState);
  updateBackgroundTab(&testState);
  updateLayerTab(&testState);
  updateLookTab(&testState);
  updateTimingTab(&testState);
  updateKeyTab(&testState);
}

// Every gadget of the tables with its kind, picture, shortcut, help and label. Main
// panel gadgets give the view that shows them (0 both, 1 path, 2 time), page gadgets
// their tab.
struct Expect {
  const char* name;
  int32_t where;  // the view of a main panel gadget, the tab of a page gadget
  // One of the two member pointers is null in each row, and expectGadget takes mainMember when it
  // is set. They are pointers to members, not handles, so the table can be constant while the
  // handles change with each build.
  UgElementHandle MainPanelGadgets::*mainMember;
  PageMember pageMember;
  GadgetKind kind;
  // For example, 49 is looked up among the editor's own pictures, while -45 stands for the host's
  // picture 45. Check boxes, popups, sliders and text gadgets have 0 here.
  int32_t image;  // negative: the host's GUI picture; 0: not checked
  // Compared as a whole with the gadget's shortcut, so any additional bits in the value count too.
  // The text gadgets have 0.
  uint32_t key;
  int32_t help;   // 0: none
  int32_t label;  // 0: none
};

using K = GadgetKind;
constexpr auto kButton = K::kImageButton;
constexpr auto kCheck = K::kCheckBox;
constexpr auto kSlider = K::kSlider;
constexpr auto kPopup = K::kPopup;

// The name serves both as the trace text and as the member, so a misspelt row does not compile.
// MAIN(undoButton, 0, kButton, 95, 'u', 61, 0) becomes {"undoButton", 0,
// &MainPanelGadgets::undoButton, nullptr, kButton, 95, 'u', 61, 0}.
#define MAIN(name, view, ...) {#name, view, &MainPanelGadgets::name, nullptr, __VA_ARGS__}
// The same with the two member pointers swapped: the null comes first, which is how expectGadget
// knows to look on the page.
#define PAGE(name, tab, ...) {#name, tab, nullptr, &TabPageGadgets::name, __VA_ARGS__}
// A gadget without a row here is not reported by the test that walks the table, so a new gadget
// needs its row. The six tabs have none, since their texts and shortcuts are checked by counting
// in a test of their own.
const Expect kGadgets[] = {
    MAIN(resetTabButton, 0, kButton, 49, 0x20030, 27, 0),
    MAIN(firstLayerButton, 1, kButton, -45, '1', 30, 0),
    MAIN(prevLayerButton, 1, kButton, -2, '2', 31, 0),
    MAIN(nextLayerButton, 1, kButton, -3, '3', 32, 0),
    MAIN(lastLayerButton, 1, kButton, -46, '4', 33, 0),
    MAIN(layerToFrontButton, 1, kButton, 60, '5', 40, 0),
    MAIN(layerUpButton, 1, kButton, 61, '6', 41, 0),
    MAIN(layerDownButton, 1, kButton, 62, '7', 42, 0),
    MAIN(layerToBackButton, 1, kButton, 63, '8', 43, 0),
    MAIN(timeScrubButton, 2, kButton, 23, '1', 68, 0),
    MAIN(fastPreviewBox, 2, kCheck, 0, '2', 69, 0),
    MAIN(frameBackButton, 2, kButton, -2, '3', 76, 0),
    MAIN(frameForwardButton, 2, kButton, -3, '4', 77, 0),
    MAIN(timeSlider, 2, kSlider, 0, '5', 0, 0),
    MAIN(firstKeyButton, 0, kButton, -45, 0x4000E00A, 50, 0),
    MAIN(prevKeyButton, 0, kButton, -2, 0x8000E007, 51, 0),
    MAIN(nextKeyButton, 0, kButton, -3, 0x4000E008, 52, 0),
    MAIN(lastKeyButton, 0, kButton, -46, 0x8000E00B, 53, 0),
    MAIN(playButton, 0, kButton, 42, 0xE01C, 65, 0),
    MAIN(playAllButton, 0, kButton, 83, 0x8002E01C, 66, 0),
    MAIN(undoButton, 0, kButton, 95, 'u', 61, 0),
    MAIN(redoButton, 0, kButton, 96, 0x80020075, 62, 0),
    MAIN(viewButton, 0, kButton, 103, '9', 67, 0),
    MAIN(zoomButton, 0, kButton, 81, 0x20076, 64, 0),
    MAIN(saveButton, 0, kButton, 94, 0x20073, 63, 0),
    MAIN(exitButton, 0, kButton, 64, 0xE011, 0, 0),
    MAIN(collapseButton, 0, kButton, -43, 'x', 0, 0),
    MAIN(placeButton, 0, kButton, -20, 'y', 0, 0),

    PAGE(backgroundTypePopup, 1, kPopup, 0, 't', 0, 400),
    PAGE(backgroundSourceButton, 1, kButton, 67, 0x10074, 414, 0),
    PAGE(backgroundFitPopup, 1, kPopup, 0, 'z', 0, 406),
    PAGE(tileScaleSlider, 1, kSlider, 0, 's', 0, 0),
    PAGE(panButton, 1, kButton, 69, 'p', 415, 0),

    PAGE(addLayerButton, 2, kButton, 65, 0xE009, 100, 0),
    PAGE(deleteLayerButton, 2, kButton, 66, 0xE002, 101, 0),
    PAGE(copyLayerButton, 2, kButton, 37, 'c', 102, 0),
    PAGE(sourceTypePopup, 2, kPopup, 0, 't', 0, 103),
    PAGE(layerSourceButton, 2, kButton, 67, 0x10074, 109, 0),
    PAGE(screenBlendBox, 2, kCheck, 0, 'm', 0, 120),
    PAGE(hidePictureBox, 2, kCheck, 0, 'b', 0, 121),
    PAGE(captionTextField, 2, K::kStringGadget, 0, 'n', 0, 119),
    PAGE(captionOnBox, 2, kCheck, 0, 0x1006E, 117, 0),
    PAGE(captionFitBox, 2, kCheck, 0, 'd', 118, 0),
    PAGE(captionPositionPopup, 2, kPopup, 0, 'p', 0, 113),
    PAGE(fontButton, 2, K::kTextButton, 0, 'f', 0, 0),
    PAGE(styleButton, 2, K::kTextButton, 0, 's', 0, 0),
    PAGE(captionSizeSlider, 2, kSlider, 0, 'g', 0, 116),

    PAGE(borderBox, 3, kCheck, 0, 'b', 0, 150),
    PAGE(borderTypePopup, 3, kPopup, 0, 0x20062, 0, 0),
    PAGE(borderSourceButton, 3, kButton, 67, 0x10062, 153, 0),
    PAGE(borderWidthSlider, 3, kSlider, 0, 'm', 0, 0),
    PAGE(shadowBox, 3, kCheck, 0, 's', 0, 155),
    PAGE(shadowColourButton, 3, kButton, 67, 0x80010073, 156, 0),
    PAGE(shadowOpacityBox, 3, kCheck, 0, 0x40010061, 166, 0),
    PAGE(shadowDirectionPopup, 3, kPopup, 0, 'd', 0, 0),
    PAGE(shadowDistanceSlider, 3, kSlider, 0, 'n', 0, 0),
    PAGE(shadowBlurSlider, 3, kSlider, 0, 'o', 0, 0),
    PAGE(maskBox, 3, kCheck, 0, 'f', 0, 157),
    PAGE(maskSourceButton, 3, kButton, 67, 0x10066, 158, 0),
    PAGE(copyLookButton, 3, kButton, 101, 0x80020063, 160, 0),
    PAGE(pasteLookButton, 3, kButton, 102, 0x40020076, 161, 0),
    PAGE(softEdgeSlider, 3, kSlider, 0, 'p', 0, 159),

    PAGE(startFrameSlider, 4, kSlider, 0, 'i', 0, 200),
    PAGE(endFrameSlider, 4, kSlider, 0, 'o', 0, 201),
    PAGE(durationText, 4, K::kTextGadget, 0, 0, 0, 218),
    PAGE(movePathButton, 4, kButton, 69, 0x80020070, 202, 0),
    PAGE(pathToolsButton, 4, kButton, 23, 0x4000006D, 203, 0),
    PAGE(pickLayerButton, 4, kButton, 37, 'c', 204, 0),
    PAGE(clearPathButton, 4, kButton, 66, 0x2E002, 205, 0),
    PAGE(addKeyButton, 4, kButton, 65, 0xE009, 206, 0),
    PAGE(deleteKeyButton, 4, kButton, 66, 0xE002, 207, 0),
    PAGE(moveKeyButton, 4, kButton, 69, 'p', 208, 0),
    PAGE(straightBox, 4, kCheck, 0, 'd', 209, 0),
    PAGE(keyFrameSlider, 4, kSlider, 0, 't', 0, 0),
    PAGE(nextKeyText, 4, K::kTextGadget, 0, 0, 0, 218),
    PAGE(easeOutPopup, 4, kPopup, 0, 'v', 0, 210),
    PAGE(easeInPopup, 4, kPopup, 0, 'w', 0, 0),

    PAGE(keyMoveButton, 5, kButton, 69, 'p', 300, 304),
    PAGE(cropButton, 5, kButton, 20, 'c', 301, 0),
    PAGE(keySizeButton, 5, kButton, 24, 's', 302, 0),
    PAGE(keepAspectBox, 5, kCheck, 0, 'k', 303, 0),
    PAGE(keyRotateButton, 5, kButton, 28, 'r', 305, 0),
    PAGE(fullFrameButton, 5, kButton, 104, 'f', 316, 0),
    PAGE(opacitySlider, 5, kSlider, 0, 'a', 0, 0),
    PAGE(copyKeyButton, 5, kButton, 101, 0x80020063, 308, 0),
    PAGE(pasteKeyButton, 5, kButton, 102, 0x40020076, 309, 0),
    PAGE(angleSlider, 5, kSlider, 0, 'd', 0, 305),
    PAGE(turnDirectionPopup, 5, kPopup, 0, 'v', 0, 306),
    PAGE(extraTurnsSlider, 5, kSlider, 0, 'w', 0, 307),

    PAGE(optionsButton, 6, kButton, 99, 'r', 602, 600),
    PAGE(layerNumbersBox, 6, kButton, 106, 'n', 0, 0),
    PAGE(allPicturesButton, 6, kButton, 110, 'c', 605, 0),
    PAGE(allBoxesButton, 6, kButton, 111, 'b', 606, 0),
    PAGE(archiveButton, 6, kButton, 82, 'a', 0, 608),
};
#undef MAIN
#undef PAGE

// The panel must already be built in a view and on a tab that has the gadget. The assertion for a
// missing gadget leaves only this helper, so the caller goes on to the next row, and the trace
// tells which row failed.
void expectGadget(const Expect& x) {
  SCOPED_TRACE(x.name);
  const UgElementHandle h = x.mainMember ? mainGadgets().*x.mainMember : page().*x.pageMember;
  const GuiGadget* g = gadget(h);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->kind, x.kind);
  EXPECT_EQ(g->shortcut, x.key);
  // A row with 0 expects an empty help text, so it also fails when a gadget has help that the
  // table does not mention. The label below works the same way.
  const XChar* help = x.help ? resGetString(testState.editor.strings, x.help) : u"";
  EXPECT_EQ(g->help, std::u16string(help));
  const XChar* label = x.label ? resGetString(testState.editor.strings, x.label) : u"";
  EXPECT_EQ(g->label, std::u16string(label));
  if (x.image > 0) {
    EXPECT_EQ(g->image, resGetImage(testState.editor.images, x.image));
  } else if (x.image < 0) {
    EXPECT_EQ(g->image, ugGetGuiResource(-x.image));
  }
}

TEST_F(EditorPanelTest, EveryGadgetHasItsKindPictureKeyHelpAndLabel) {
  // Some help texts follow the model, so their rows hold only for this setup. The background
  // button, for instance, has text 414 with the fixture's background but 410, 412 or 413 with
  // others, and the border button changes from 153 to 154 with border type 1.
  select(addLayer(kSourceClip, 2));
  for (int32_t view : {1, 2}) {
    testState.editor.editorView = view;
    build(1);
    for (const Expect& x : kGadgets)
      if (x.mainMember && (x.where == 0 || x.where == view)) expectGadget(x);
  }
  // The loop above leaves the time view set. The pages are checked in the path view, with one
  // build per tab because a page's gadgets exist only while its tab is shown.
  testState.editor.editorView = 1;
  for (int32_t tab = 1; tab <= 6; ++tab) {
    build(tab);
    for (const Expect& x : kGadgets)
      if (x.pageMember && x.where == tab) expectGadget(x);
  }
}

TEST_F(EditorPanelTest, TabsKeysAndTogglesOfTheMainPanel) {
  // Set before the build, so the zoom button has to come up pressed without an updater call.
  testState.editor.zoomedOut = 1;
  build(3);
  // The index starts at 0 but the tabs at 1. For i = 2, the third tab, the text is string 72, the
  // shortcut is 0x100033 and the state is 1, because the panel was built on tab 3.
  for (int32_t i = 0; i < 6; ++i) {
    const GuiGadget* tab = gadget(mainGadgets().tabs[i]);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->kind, GadgetKind::kTextTab);
    EXPECT_EQ(tab->text, std::u16string(resGetString(testState.editor.strings, 70 + i)));
    EXPECT_EQ(tab->shortcut, 0x100031u + i);
    EXPECT_EQ(tab->state, i == 2 ? 1 : 0);
    EXPECT_EQ((tab->flags & kUgTabLast) != 0, i == 5);
  }
  const GuiGadget* zoom = gadget(mainGadgets().zoomButton);
  EXPECT_TRUE(zoom->toggle);
  EXPECT_EQ(zoom->state, 1);
  EXPECT_EQ(zoom->selectedImage, resGetImage(testState.editor.images, 104));
  // The time view's slider shows time code in the reserved width.
  testState.editor.editorView = 2;
  // The fixture's 100 frames give the slider the range 0 to 99, and the frame set here must
  // already be its value when the gadget is created.
  testState.composition.currentFrame = 30;
  build(3);
  const GuiGadget* time = gadget(mainGadgets().timeSlider);
  EXPECT_EQ(time->slider.minimum, 0);
  EXPECT_EQ(time->slider.maximum, 99);
  EXPECT_EQ(time->slider.value, 30);
  EXPECT_EQ(time->slider.formatter, &ugSliderCallbackFramesTime);
  EXPECT_EQ(time->slider.valueTextWidth,
            ugTextLength(u"00:00:00:00") + 2 * ugConvertWidth(4) + ugConvertWidth(6));
}

// The panel is centred or at the right edge, 20 converted widths inside the bottom or
// the top of the visible area, on even pixels; its buttons take the host's sizes.
TEST_F(EditorPanelTest, PlacementOfTheFullAndTheCollapsedPanel) {
  const int32_t inset = ugConvertWidth(20);
  for (int32_t collapsed : {0, 1})
    for (int32_t atBottom : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "collapsed " << collapsed << " at bottom " << atBottom);
      // Called directly because build() makes only the full panel. Each round replaces the panel
      // of the round before.
      ASSERT_EQ(buildEditorPanel(&testState, &request, atBottom, collapsed, 1), 0);
      const UgRect r = rectOf(testState.editor.mainPanel);
      // Putting a coordinate on an even pixel can shift it by one, hence the tolerance of 1 in the
      // checks below: an inset of 17, for example, can only be met at 16 or 18.
      EXPECT_EQ(r.x % 2, 0);
      EXPECT_EQ(r.y % 2, 0);
      if (collapsed) EXPECT_NEAR(r.x + r.width, screenWidth - inset, 1);
      else EXPECT_NEAR(r.x + r.width / 2, screenWidth / 2, 1);
      if (atBottom) EXPECT_NEAR(r.y + r.height, screenHeight - inset, 1);
      else EXPECT_NEAR(r.y, inset, 1);
      // The place button is measured because it is on both the full and the collapsed panel.
      const GuiGadget* place = gadget(mainGadgets().placeButton);
      EXPECT_EQ(place->rect.w, ugConvertGadgetWidth(32));
      EXPECT_EQ(place->rect.h, ugGetFontHeightMonitor(ugGetDefaultMonitor()) + ugGetAddHeight() + 4);
    }
}

TEST_F(EditorPanelTest, CollapsedPanelHasOnlyItsTwoButtons) {
  select(addLayer(kSourceClip, 3));
  // Tab 4 is asked for, yet the collapsed panel makes no page at all: the page's panels stay null
  // and the handles of tab 4 stay kUgNoElement. The order of the two gadgets on the panel is
  // checked too.
  ASSERT_EQ(buildEditorPanel(&testState, &request, 1, 1, 4), 0);
  EXPECT_EQ(testState.editor.panelCollapsed, 1);
  const std::vector<GuiGadget*> all = gadgetsOn(testState.editor.mainPanel);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->handle, mainGadgets().collapseButton);
  EXPECT_EQ(all[1]->handle, mainGadgets().placeButton);
  EXPECT_EQ(testState.editor.tabPanel, nullptr);
  EXPECT_EQ(testState.editor.tabPage, nullptr);
  EXPECT_EQ(mainGadgets().undoButton, kUgNoElement);
  EXPECT_EQ(page().startFrameSlider, kUgNoElement);
}

// While the panel is collapsed the updaters leave every gadget as it was, though the
// model changed; once it is not, the same calls show the change.
TEST_F(EditorPanelTest, UpdatersTouchNothingWhileCollapsed) {
  // With two layers of three keys each, moving from the first key of the first layer to the middle
  // key of the second changes which navigation buttons are enabled, so there is something for the
  // updaters to show.
  Layer* first = addLayer(kSourceClip, 3);
  addLayer(kSourceClip, 3);
  select(first);
  build(4);
  const std::vector<Shown> before = everythingShown(testState.editor.mainPanel);
  // Only the flag is set; the full panel and its valid handles stay. This proves that the updaters
  // obey the flag itself and do not merely find no gadgets.
  testState.editor.panelCollapsed = 1;
  // The step makes undo possible, so the undo button is due to change from disabled to enabled
  // once the updaters work again.
  ASSERT_EQ(pushUndo(&testState), 0);
  select(asLayer(lstNext(&first->link)), 1);
  runEveryUpdater();
  EXPECT_EQ(everythingShown(testState.editor.mainPanel), before);
  testState.editor.panelCollapsed = 0;
  runEveryUpdater();
  EXPECT_NE(everythingShown(testState.editor.mainPanel), before);
  EXPECT_TRUE(enabled(mainGadgets().undoButton));
  // With the panel removed they have nothing to touch.
  removeEditorPanel(&testState);
  runEveryUpdater();
  EXPECT_EQ(testState.editor.mainPanel, nullptr);
}

// Without a layer every layer-dependent gadget of tabs 2 to 5 is there but disabled,
// and so are the reset and the layer and key buttons; what needs no layer is not.
TEST_F(EditorPanelTest, EmptyCompositionDisablesEveryLayerGadget) {
  const std::vector<std::pair<int32_t, std::vector<PageMember>>> tabs = {
      {2, {&TabPageGadgets::deleteLayerButton, &TabPageGadgets::copyLayerButton, &TabPageGadgets::sourceTypePopup,
           &TabPageGadgets::layerSourceButton, &TabPageGadgets::screenBlendBox, &TabPageGadgets::hidePictureBox,
           &TabPageGadgets::captionTextField, &TabPageGadgets::captionOnBox, &TabPageGadgets::captionFitBox,
           &TabPageGadgets::captionPositionPopup, &TabPageGadgets::fontButton, &TabPageGadgets::styleButton,
           &TabPageGadgets::captionSizeSlider}},
      {3, {&TabPageGadgets::borderBox, &TabPageGadgets::borderTypePopup, &TabPageGadgets::borderSourceButton,
           &TabPageGadgets::borderWidthSlider, &TabPageGadgets::shadowBox, &TabPageGadgets::shadowColourButton,
           &TabPageGadgets::shadowOpacityBox, &TabPageGadgets::shadowDirectionPopup,
           &TabPageGadgets::shadowDistanceSlider, &TabPageGadgets::shadowBlurSlider, &TabPageGadgets::maskBox,
           &TabPageGadgets::maskSourceButton, &TabPageGadgets::copyLookButton, &TabPageGadgets::pasteLookButton,
           &TabPageGadgets::softEdgeSlider}},
      {4, {&TabPageGadgets::startFrameSlider, &TabPageGadgets::endFrameSlider, &TabPageGadgets::durationText,
           &TabPageGadgets::movePathButton, &TabPageGadgets::pathToolsButton, &TabPageGadgets::pickLayerButton,
           &TabPageGadgets::clearPathButton, &TabPageGadgets::addKeyButton, &TabPageGadgets::deleteKeyButton,
           &TabPageGadgets::moveKeyButton, &TabPageGadgets::straightBox, &TabPageGadgets::keyFrameSlider,
           &TabPageGadgets::nextKeyText, &TabPageGadgets::easeOutPopup, &TabPageGadgets::easeInPopup}},
      {5, {&TabPageGadgets::keyMoveButton, &TabPageGadgets::cropButton, &TabPageGadgets::keySizeButton,
           &TabPageGadgets::keepAspectBox, &TabPageGadgets::keyRotateButton, &TabPageGadgets::fullFrameButton,
           &TabPageGadgets::opacitySlider, &TabPageGadgets::copyKeyButton, &TabPageGadgets::pasteKeyButton,
           &TabPageGadgets::angleSlider, &TabPageGadgets::turnDirectionPopup, &TabPageGadgets::extraTurnsSlider}},
  };
  testState.editor.lookClipboardFull = 1;  // pasting still needs a layer
  testState.editor.keyClipboardFull = 1;
  for (const auto& [tab, members] : tabs) {
    SCOPED_TRACE(tab);
    build(tab);
    // disabledOnPage fails for a gadget that was not built, so this checks both halves of the
    // rule: present and disabled.
    for (PageMember m : members) EXPECT_TRUE(disabledOnPage(m));
    EXPECT_FALSE(enabled(mainGadgets().resetTabButton));
    // The first and the last button of each group stand in for the rest of it. The layer buttons
    // exist here because the fixture starts in the path view.
    for (auto m : {&MainPanelGadgets::firstLayerButton, &MainPanelGadgets::layerToBackButton,
                   &MainPanelGadgets::firstKeyButton, &MainPanelGadgets::lastKeyButton})
      EXPECT_FALSE(enabled(mainGadgets().*m));
    EXPECT_TRUE(enabled(mainGadgets().viewButton));
  }
  // The loop ended on tab 5, so tab 2 has to be built again before its add button and caption text
  // can be looked at.
  build(2);
  EXPECT_TRUE(enabled(page().addLayerButton));
  EXPECT_EQ(gadget(page().captionTextField)->text, u"");
}

// The time view has no layer navigation or order buttons and its timing tab offers
// only adding a key, strictly inside the layer's range and away from its keys.
TEST_F(EditorPanelTest, TimeViewOffersOnlyAddingAKeyBetweenTheEnds) {
  testState.editor.editorView = 2;
  Layer* layer = select(layerWithKeys(kSourceClip, 10, 90, {10, 50, 90}));
  // Frame 30 lies well inside this layer's range and away from its key, but with one node there
  // are no two keys to add another between.
  Layer* single = layerWithKeys(kSourceClip, 10, 90, {10});
  struct Case {
    Layer* layer;
    int32_t frame;
    bool addKey;
  };
  // On the layer with keys at 10, 50 and 90, frame 30 is free and lies between two keys, so adding
  // is offered. Frame 50 holds a key, 10 and 90 are the ends, and 5 lies before the layer starts.
  const Case cases[] = {{layer, 30, true},   {layer, 50, false}, {layer, 10, false}, {layer, 90, false},
                        {layer, 5, false},   {single, 30, false}, {nullptr, 30, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << k.frame << (k.layer == single ? " one node" : ""));
    select(k.layer);
    testState.composition.currentFrame = k.frame;
    build(4);
    EXPECT_EQ(enabled(page().addKeyButton), k.addKey);
    // The text gadgets count as well: apart from the add button, whatever is on the page has to be
    // disabled. The duration then shows a single space, not an empty text.
    for (const GuiGadget* g : gadgetsOn(testState.editor.tabPage))
      EXPECT_TRUE(g->handle == page().addKeyButton || g->disabled);
    EXPECT_EQ(gadget(page().durationText)->text, u" ");
  }
  select(layer);
  // The last case left the current frame at 30, inside this layer's range, so it is the time view
  // and not the frame that disables the whole key tab.
  build(5);
  for (const GuiGadget* g : gadgetsOn(testState.editor.tabPage)) EXPECT_TRUE(g->disabled);
  for (auto m : {&MainPanelGadgets::firstLayerButton, &MainPanelGadgets::prevLayerButton,
                 &MainPanelGadgets::nextLayerButton, &MainPanelGadgets::lastLayerButton,
                 &MainPanelGadgets::layerToFrontButton, &MainPanelGadgets::layerUpButton,
                 &MainPanelGadgets::layerDownButton, &MainPanelGadgets::layerToBackButton})
    EXPECT_EQ(mainGadgets().*m, kUgNoElement);
  // Text 30 is the help of the first-layer button. Looking for it on the whole panel proves that
  // the button was not built, which a cleared handle alone would not show.
  for (const GuiGadget* g : gadgetsOn(testState.editor.mainPanel))
    EXPECT_NE(g->help, std::u16string(resGetString(testState.editor.strings, 30)));
  EXPECT_NE(gadget(mainGadgets().timeScrubButton), nullptr);
}

// Tabs 2 and 3 edit a layer in the time view only while the current frame lies in
// its range.
TEST_F(EditorPanelTest, TimeViewLayerOutsideItsRangeDisablesLayerAndLookTabs) {
  testState.editor.editorView = 2;
  select(layerWithKeys(kSourceClip, 20, 60, {20, 60}));
  // Both ends of the range count as inside: with a layer from 20 to 60, frames 20 and 60 are live
  // while 19 and 61 are not.
  for (const auto& [frame, live] : std::vector<std::pair<int32_t, bool>>{{19, false}, {20, true}, {60, true}, {61, false}}) {
    SCOPED_TRACE(frame);
    testState.composition.currentFrame = frame;
    build(2);
    EXPECT_EQ(enabled(page().deleteLayerButton), live);
    EXPECT_EQ(enabled(page().sourceTypePopup), live);
    EXPECT_EQ(enabled(page().hidePictureBox), live);
    // Adding a layer does not depend on the current one, so this button stays enabled outside the
    // range as well.
    EXPECT_TRUE(enabled(page().addLayerButton));
    build(3);
    EXPECT_EQ(enabled(page().borderBox), live);
    EXPECT_EQ(enabled(page().softEdgeSlider), live);
  }
}

// Switching tabs replaces only the page: the tab handles stay, the old page's
// handles are cleared and never match again; a whole rebuild replaces everything.
TEST_F(EditorPanelTest, RebuildingThePageKeepsTheTabsAndClearsTheOldPage) {
  select(addLayer(kSourceClip, 2));
  build(3);
  // A copy on purpose: mainGadgets() returns a reference, and a comparison through it after a
  // rebuild would compare the new handles with themselves.
  const MainPanelGadgets main = mainGadgets();
  const UgElementHandle border = page().borderBox;
  ASSERT_NE(gadget(border), nullptr);
  // buildTabPage has no tab argument and takes the tab from editMode, so this has to be set before
  // the call.
  testState.composition.editMode = 4;
  buildTabPage(&testState);
  EXPECT_EQ(page().borderBox, kUgNoElement);
  // The page now holds new gadgets, and the old handle must not lead to one of them. A message
  // still carrying an old handle therefore cannot be taken for a gadget of the new page.
  EXPECT_EQ(gadget(border), nullptr);
  EXPECT_NE(gadget(page().startFrameSlider), nullptr);
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(mainGadgets().tabs[i], main.tabs[i]);
    // The tab gadgets are kept, but their selected state has to move with the page: i == 3 is tab
    // 4.
    EXPECT_EQ(gadget(main.tabs[i])->state, i == 3 ? 1 : 0);
  }
  EXPECT_EQ(mainGadgets().undoButton, main.undoButton);
  EXPECT_NE(gadget(main.resetTabButton), nullptr);

  // The same tab again, but through the whole build: this time the main panel's old handles die
  // too, although nothing about the panel's contents has changed.
  build(4);
  EXPECT_EQ(gadget(main.tabs[0]), nullptr);
  EXPECT_EQ(gadget(main.exitButton), nullptr);
  EXPECT_NE(gadget(mainGadgets().exitButton), nullptr);
  removeEditorPanel(&testState);
  EXPECT_EQ(mainGadgets().exitButton, kUgNoElement);
  EXPECT_EQ(page().startFrameSlider, kUgNoElement);
}

// A panel that cannot be made is logged and reported; nothing is left behind.
TEST_F(EditorPanelTest, PanelThatCannotBeMadeFails) {
  // An empty request has no panel to place the control panel on, which is what makes the build
  // fail.
  UreqRequest none{};
  EXPECT_EQ(buildEditorPanel(&testState, &none, 1, 0, 1), -1);
  EXPECT_EQ(testState.editor.mainPanel, nullptr);
  EXPECT_EQ(mainGadgets().exitButton, kUgNoElement);
  EXPECT_NE(readFile(hostSession().kvhome + "/log/host.log").find("cannot create the control panel"), std::string::npos);
}

TEST_F(EditorPanelTest, NavigationFollowsTheSelectionAndTheHistory) {
  // New layers go to the end of the list, and the list runs from top to bottom. The first one
  // added is therefore the one with nothing above it.
  Layer* top = addLayer(kSourceClip, 3);
  Layer* middle = addLayer(kSourceClip, 3);
  Layer* bottom = addLayer(kSourceClip, 3);
  struct Case {
    Layer* layer;
    int32_t key;
    // The first two say whether another layer lies above or below, the last two whether the layer
    // has a key before or after the current one. The middle layer with the second of three keys
    // has all four.
    bool above, below, before, after;
  };
  for (const Case& k : {Case{top, 0, false, true, false, true}, Case{middle, 1, true, true, true, true},
                        Case{bottom, 2, true, false, true, false}}) {
    select(k.layer, k.key);
    build(4);
    EXPECT_EQ(enabled(mainGadgets().firstLayerButton), k.above);
    EXPECT_EQ(enabled(mainGadgets().layerUpButton), k.above);
    EXPECT_EQ(enabled(mainGadgets().lastLayerButton), k.below);
    EXPECT_EQ(enabled(mainGadgets().layerToBackButton), k.below);
    EXPECT_EQ(enabled(mainGadgets().prevKeyButton), k.before);
    EXPECT_EQ(enabled(mainGadgets().nextKeyButton), k.after);
  }
  EXPECT_FALSE(enabled(mainGadgets().undoButton));
  // This fills the redo list and leaves the undo list empty, so the two buttons must be told
  // apart: redo comes on while undo stays off.
  ASSERT_EQ(pushRedo(&testState), 0);
  updateLayerNavigation(&testState);
  EXPECT_FALSE(enabled(mainGadgets().undoButton));
  EXPECT_TRUE(enabled(mainGadgets().redoButton));
  // Reset applies to tabs 3, 4 and 5 only.
  for (int32_t tab = 1; tab <= 6; ++tab) {
    // The bottom layer is still selected, so where the reset button is off, it is off because of
    // the tab and not for want of a layer.
    build(tab);
    EXPECT_EQ(enabled(mainGadgets().resetTabButton), tab >= 3 && tab <= 5) << tab;
  }
}

TEST_F(EditorPanelTest, BackgroundControlsFollowItsKindAndFit) {
  Composition& c = testState.composition;
  struct Case {
    int32_t type, fit;
    bool source, fitPopup, tile, pan;
    int32_t help;
  };
  c.storyboardUse = 1;
  // The background button works for kinds 1 to 4, the fit popup for 2 and 3, and panning for 2.
  // The tile scale needs kind 2 together with fit 3: the same fit with kinds 1, 4 and 5 leaves it
  // off, and so does kind 2 with fit 1.
  const Case cases[] = {{1, 3, true, false, false, false, 410},  {2, 1, true, true, false, true, 412},
                        {3, 2, true, true, false, false, 413},   {2, 3, true, true, true, true, 412},
                        {4, 3, true, false, false, false, 414},  {5, 3, false, false, false, false, 414}};
  build(1);
  for (const Case& k : cases) {
    // The trace joins the two numbers: 23 means kind 2 with fit 3.
    SCOPED_TRACE(k.type * 10 + k.fit);
    c.backgroundType = k.type;
    c.backgroundFit = k.fit;
    // The page is built once, before the loop, so the updater has to change the help text of the
    // existing button as well as the enabled states. Kinds and fits start at 1 in the model but at
    // 0 in the popups, hence the - 1 below.
    updateBackgroundTab(&testState);
    EXPECT_EQ(gadget(page().backgroundTypePopup)->index, k.type - 1);
    EXPECT_EQ(gadget(page().backgroundFitPopup)->index, k.fit - 1);
    EXPECT_EQ(enabled(page().backgroundSourceButton), k.source);
    EXPECT_EQ(enabled(page().backgroundFitPopup), k.fitPopup);
    EXPECT_EQ(enabled(page().tileScaleSlider), k.tile);
    EXPECT_EQ(enabled(page().panButton), k.pan);
    EXPECT_EQ(gadget(page().backgroundSourceButton)->help,
              std::u16string(resGetString(testState.editor.strings, k.help)));
  }
  // Tile-scale bounds that meet leave nothing to choose.
  testState.editor.tileScaleMin = testState.editor.tileScaleMax = 40;
  updateBackgroundTab(&testState);
  EXPECT_FALSE(enabled(page().tileScaleSlider));
  EXPECT_EQ(gadget(page().backgroundTypePopup)->entries.size(), 5u);
}

TEST_F(EditorPanelTest, LayerTabFollowsTheSourceAndTheCaption) {
  Layer* text = layerWithKeys(kSourceText, 0, 99, {0});
  Layer* clip = select(layerWithKeys(kSourceClip, 0, 99, {0}));
  clip->captionOn = 0;
  // The model stores whether the picture is shown and the box says whether it is hidden, so 0 here
  // has to appear as a checked box.
  clip->showPicture = 0;
  build(2);
  EXPECT_EQ(gadget(page().hidePictureBox)->state, 1);
  for (PageMember m : {&TabPageGadgets::captionFitBox, &TabPageGadgets::captionTextField,
                       &TabPageGadgets::captionPositionPopup, &TabPageGadgets::fontButton,
                       &TabPageGadgets::styleButton, &TabPageGadgets::captionSizeSlider})
    EXPECT_TRUE(disabledOnPage(m));
  clip->captionOn = 1;
  // The size slider serves two values. With the caption fitted to the width it edits the
  // percentage, up to 200; without, it edits captionSize, up to 500. The updater has to change the
  // range together with the value, as 420 would not fit in the first range.
  clip->captionFitWidth = 1;
  clip->captionWidthPercent = 150;
  clip->captionPosition = 3;
  updateLayerTab(&testState);
  // This pointer is used again after the next updater call, which is valid because updaters change
  // gadgets in place. After a build it would have to be fetched again.
  const GuiGadget* size = gadget(page().captionSizeSlider);
  EXPECT_FALSE(size->disabled);
  EXPECT_EQ(size->slider.maximum, 200);
  EXPECT_EQ(size->slider.value, 150);
  EXPECT_EQ(gadget(page().captionPositionPopup)->index, 2);
  EXPECT_TRUE(enabled(page().layerSourceButton));
  EXPECT_EQ(gadget(page().layerSourceButton)->help, std::u16string(resGetString(testState.editor.strings, 109)));
  clip->captionFitWidth = 0;
  clip->captionSize = 420;
  updateLayerTab(&testState);
  EXPECT_EQ(size->slider.maximum, 500);
  EXPECT_EQ(size->slider.value, 420);

  select(text);
  // A text layer is its own caption, so the caption box shows on and cannot be switched off. The
  // fit does not apply to it: its box must show 0 although the field is set to 1 here, which shows
  // that the updater does not simply copy the field.
  text->captionFitWidth = 1;
  updateLayerTab(&testState);
  EXPECT_FALSE(enabled(page().layerSourceButton));
  EXPECT_FALSE(enabled(page().captionOnBox));
  EXPECT_EQ(gadget(page().captionOnBox)->state, 1);
  EXPECT_EQ(gadget(page().captionFitBox)->state, 0);
  for (PageMember m : {&TabPageGadgets::captionFitBox, &TabPageGadgets::captionPositionPopup,
                       &TabPageGadgets::captionSizeSlider})
    EXPECT_TRUE(disabledOnPage(m));
  for (PageMember m : {&TabPageGadgets::captionTextField, &TabPageGadgets::fontButton, &TabPageGadgets::styleButton})
    EXPECT_FALSE(disabledOnPage(m));
  EXPECT_EQ(gadget(page().captionTextField)->text, std::u16string(text->captionText));
}

TEST_F(EditorPanelTest, LookTabFollowsBorderShadowAndMask) {
  Layer* layer = select(layerWithKeys(kSourceClip, 0, 99, {0}));
  layer->borderOn = 1;
  // Border types and shadow directions start at 1 while popup entries start at 0, so type 1 is
  // entry 0 and, further down, direction 5 is entry 4.
  layer->borderType = 1;
  layer->borderWidth = 7;
  layer->shadowOn = 0;
  layer->maskOn = 1;
  build(3);
  EXPECT_TRUE(enabled(page().borderTypePopup));
  EXPECT_EQ(gadget(page().borderTypePopup)->index, 0);
  EXPECT_EQ(gadget(page().borderSourceButton)->help, std::u16string(resGetString(testState.editor.strings, 154)));
  EXPECT_EQ(gadget(page().borderWidthSlider)->slider.value, 7);
  EXPECT_FALSE(enabled(page().shadowDistanceSlider));
  EXPECT_FALSE(enabled(page().shadowOpacityBox));
  EXPECT_TRUE(enabled(page().maskSourceButton));
  EXPECT_FALSE(enabled(page().pasteLookButton));
  // Screen blending rules out the border but not the shadow. borderOn is still 1, yet the box has
  // to be disabled and unchecked, while the shadow's controls come on as soon as shadowOn is set.
  layer->screenBlend = 1;
  layer->shadowOn = 1;
  layer->shadowDirection = 5;
  updateLookTab(&testState);
  EXPECT_FALSE(enabled(page().borderBox));
  EXPECT_EQ(gadget(page().borderBox)->state, 0);
  EXPECT_TRUE(enabled(page().shadowBlurSlider));
  EXPECT_EQ(gadget(page().shadowDirectionPopup)->index, 4);
  testState.editor.lookClipboardFull = 1;
  build(3);
  EXPECT_TRUE(enabled(page().pasteLookButton));
}

// The key-frame slider moves a middle key between its neighbours and only shows the
// ends and path points; the text counts the frames to the next timed key.
TEST_F(EditorPanelTest, TimingTabFollowsTheCurrentKey) {
  Layer* layer = select(layerWithKeys(kSourceClip, 0, 80, {0, 20, kPoint, 50, 80}));
  build(4);
  struct Case {
    int32_t node;
    bool sliderOn;
    int32_t minimum, maximum;
    int32_t nextFrames;  // 0: no text
    bool straight, easeOut, easeIn;
  };
  // The path point at node 2 has no frame of its own and is skipped as a neighbour: the key at 20
  // may move from 0 + 1 to 50 - 1, and the key at 50 from 20 + 1 to 80 - 1. End keys show the
  // layer's range and the point the whole composition, 0 to 99. Easing out needs a key after the
  // current one, easing in a key before it, and a path point has neither.
  const Case cases[] = {{0, false, 0, 80, 21, true, true, false},
                        {1, true, 1, 49, 31, true, true, true},
                        {2, false, 0, 99, 0, false, false, false},
                        {3, true, 21, 79, 30, true, true, true},
                        {4, false, 0, 80, 0, false, false, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.node);
    select(layer, k.node);
    updateTimingTab(&testState);
    const GuiGadget* slider = gadget(page().keyFrameSlider);
    EXPECT_EQ(!slider->disabled, k.sliderOn);
    EXPECT_EQ(slider->slider.minimum, k.minimum);
    EXPECT_EQ(slider->slider.maximum, k.maximum);
    // The expected text is made with the same function the sliders use for time code, so the test
    // does not depend on how the frame rate turns frames into time. Without a next key the text is
    // a single space.
    XChar code[kUgValueTextLength];
    ugSliderCallbackFramesTime(k.nextFrames, code);
    EXPECT_EQ(gadget(page().nextKeyText)->text, k.nextFrames ? std::u16string(code) : u" ");
    EXPECT_EQ(enabled(page().straightBox), k.straight);
    EXPECT_EQ(enabled(page().easeOutPopup), k.easeOut);
    EXPECT_EQ(enabled(page().easeInPopup), k.easeIn);
    EXPECT_TRUE(enabled(page().deleteKeyButton));
  }
  // A path point shows its time on the path.
  select(layer, 2);
  updateTimingTab(&testState);
  EXPECT_EQ(gadget(page().keyFrameSlider)->slider.value, pathPointFrame(layer, nodeAt(layer, 2)));
  XChar length[kUgValueTextLength];
  // The length counts both ends: from frame 0 to frame 80 are 81 frames.
  ugSliderCallbackFramesTime(81, length);
  EXPECT_EQ(gadget(page().durationText)->text, std::u16string(length));
}

// A timed key is the layer's only one: it cannot be deleted; one layer: no motion to
// copy from another.
TEST_F(EditorPanelTest, DeleteKeyAndPickLayerNeedAnotherKeyAndLayer) {
  Layer* layer = select(layerWithKeys(kSourceClip, 0, 99, {0}));
  build(4);
  EXPECT_FALSE(enabled(page().deleteKeyButton));
  EXPECT_FALSE(enabled(page().pickLayerButton));
  // layerWithKeys puts the layer into the composition, so its result is not needed: the next line
  // reaches it as the first layer's neighbour. It brings both things the buttons wait for, a
  // second timed key and a second layer. Node 1, selected there, is the path point.
  layerWithKeys(kSourceClip, 0, 99, {0, kPoint, 99});
  select(asLayer(lstNext(&layer->link)), 1);
  updateTimingTab(&testState);
  EXPECT_TRUE(enabled(page().deleteKeyButton));
  EXPECT_TRUE(enabled(page().pickLayerButton));
}

// Sliders whose range holds one value offer nothing to choose, from creation on.
TEST_F(EditorPanelTest, OneValueSliderRangesAreDisabled) {
  // With two frames and keys on both, the start can only be 0 and the end can only be 1, so each
  // slider is left with one value.
  useFrame(1920, 1080, 2);
  select(layerWithKeys(kSourceClip, 0, 1, {0, 1}));
  build(4);
  EXPECT_EQ(gadget(page().startFrameSlider)->slider.maximum, 0);
  EXPECT_FALSE(enabled(page().startFrameSlider));
  EXPECT_FALSE(enabled(page().endFrameSlider));

  useFrame(1920, 1080, 100);
  testState.editor.editorView = 1;
  // Node 2 is the key at frame 5. Between keys at 4 and 6 its range is 5 to 5 and the slider is
  // off; between 3 and 7 it is 4 to 6 and the slider is on.
  for (const auto& [frames, on] : std::vector<std::pair<std::vector<int32_t>, bool>>{
           {{0, 4, 5, 6, 99}, false}, {{0, 3, 5, 7, 99}, true}}) {
    Layer* layer = select(layerWithKeys(kSourceClip, 0, 99, frames), 2);
    build(4);
    EXPECT_EQ(enabled(page().keyFrameSlider), on) << frames[1];
    EXPECT_EQ(gadget(page().keyFrameSlider)->slider.minimum, frames[1] + 1);
    // The layer is unlinked before it is freed, so that the composition's list does not keep a
    // link into freed memory for the next round or the reset in TearDown.
    lstRemove(&testState.composition.layers, &layer->link);
    freeLayer(layer);
  }
}

TEST_F(EditorPanelTest, KeyTabFollowsTheKindOfKeyAndLayer) {
  Layer* colour = layerWithKeys(kSourceColour, 0, 99, {0, kPoint, 99});
  Layer* text = layerWithKeys(kSourceText, 0, 99, {0, 99});
  Layer* clip = select(layerWithKeys(kSourceClip, 0, 99, {0, 99}));
  // The slider holds whole degrees and must cut off the fraction: 359.9 shows as 359, where
  // rounding would give 360.
  nodeAt(clip, 0)->angle = 359.9;
  nodeAt(clip, 0)->extraTurns = 3;
  build(5);
  EXPECT_TRUE(enabled(page().cropButton));
  EXPECT_TRUE(enabled(page().keepAspectBox));
  EXPECT_EQ(gadget(page().angleSlider)->slider.value, 359);
  EXPECT_EQ(gadget(page().extraTurnsSlider)->slider.value, 3);
  EXPECT_TRUE(enabled(page().turnDirectionPopup));
  EXPECT_FALSE(enabled(page().pasteKeyButton));
  select(clip, 1);  // the last node has no turn to a next key
  updateKeyTab(&testState);
  EXPECT_FALSE(enabled(page().turnDirectionPopup));
  EXPECT_FALSE(enabled(page().extraTurnsSlider));
  EXPECT_TRUE(enabled(page().angleSlider));
  // What a key offers depends on the layer's source: a clip can be cropped and keep its aspect, a
  // text can only keep its aspect, and a colour can do neither.
  select(text);
  updateKeyTab(&testState);
  EXPECT_FALSE(enabled(page().cropButton));
  EXPECT_TRUE(enabled(page().keepAspectBox));
  select(colour);
  updateKeyTab(&testState);
  EXPECT_FALSE(enabled(page().cropButton));
  EXPECT_FALSE(enabled(page().keepAspectBox));
  select(colour, 1);  // a path point only has a place
  updateKeyTab(&testState);
  EXPECT_TRUE(enabled(page().keyMoveButton));
  for (const GuiGadget* g : gadgetsOn(testState.editor.tabPage))
    EXPECT_TRUE(g->handle == page().keyMoveButton || g->disabled);
  // The clipboard was empty up to here, which kept the paste button off even on a clip's timed
  // key. With it filled and such a key selected, the button has to come on.
  testState.editor.keyClipboardFull = 1;
  select(clip);
  updateKeyTab(&testState);
  EXPECT_TRUE(enabled(page().pasteKeyButton));
}

TEST_F(EditorPanelTest, OpacityShowsInWholePercentRoundedHalfUp) {
  Layer* layer = select(layerWithKeys(kSourceClip, 0, 99, {0, 99}));
  build(5);
  // Opacity 255 is 100 percent, and larger values are held there, as with 300. 127 * 100 / 255 is
  // 49.8 and must show as 50, where cutting off the fraction would give 49; 1 is 0.39 percent and
  // shows as 0, while 2 is 0.78 and shows as 1.
  const std::pair<int32_t, int32_t> cases[] = {{128, 50}, {255, 100}, {254, 100}, {127, 50},
                                               {0, 0},    {1, 0},     {2, 1},     {300, 100}};
  for (const auto& [opacity, percent] : cases) {
    nodeAt(layer, 0)->opacity = opacity;
    updateKeyTab(&testState);
    EXPECT_EQ(gadget(page().opacitySlider)->slider.value, percent) << opacity;
  }
}

// ---------------------------------------------------------------------------
// Screenshots of every tab over the demo's preview, for a person to look at.

class EditorPanelScreenshots : public GuiTest {
 protected:
  // Set in the constructor because it runs before SetUp, so the base class already finds the
  // smaller size when it sets up the screen.
  EditorPanelScreenshots() {
    screenWidth = 960;
    screenHeight = 540;
  }
  void SetUp() override {
    GuiTest::SetUp();
    // Counted before the demo project is opened, so that a picture the project loads and does not
    // release shows up as a difference in TearDown.
    liveAtStart = hostSession().liveImages;
    ASSERT_FALSE(openDemoProject(&testState, MO3_SOURCE_DIR, MO3_BINARY_PATH, testFolder()).empty());
    // Written after the project is opened, so that this is the size in force when the preview and
    // the panel are drawn.
    hostSession().screenWidth = screenWidth;
    hostSession().screenHeight = screenHeight;
    testState.editor.strings = resLoadStrings("montavo3");
    ASSERT_NE(testState.editor.strings, nullptr);
    testState.editor.editorScreen = request.panel;
    setOverlayMetrics(&testState.overlay, screenWidth);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // The panel and the state are released before the count is compared, since pictures they still
    // held would look like leaks.
    removeEditorPanel(&testState);
    resetOperatorState(&testState);
    EXPECT_EQ(hostSession().liveImages, liveAtStart);
    GuiTest::TearDown();
  }
  // The preview, then the panel over it, written to the folder.
  void shoot(const std::string& name, int32_t editMode) {
    testState.composition.editMode = editMode;
    // The order matters: the paths are built for the current preview geometry, so the geometry has
    // to be computed first, and both have to be ready before the preview is drawn.
    computePreviewGeometry(&testState);
    rebuildAllPaths(&testState);
    ASSERT_EQ(buildEditorPanel(&testState, &request, 1, 0, editMode), 0);
    refreshPreview(&testState);
    std::string error;
    const std::string path = folder + "/" + name;
    ASSERT_TRUE(guiWriteScreenshot(path, &error)) << error;
    // This checks that the file has some content to it; whether the picture is right is left to
    // the person looking at it.
    EXPECT_GT(fs::file_size(path), 20000u) << path;
  }

  // A relative path, so the pictures land in the directory the test runs in. They are left there
  // afterwards, and a later run writes to the same names.
  const std::string folder = "editor-screenshots";
  int64_t liveAtStart = 0;
};

TEST_F(EditorPanelScreenshots, EveryTabOverTheDemo) {
  Composition& c = testState.composition;
  Layer* clip = asLayer(lstGetNth(&c.layers, 2));
  ASSERT_NE(clip, nullptr);
  // Set by hand because select() belongs to the other fixture. The key is taken from the same
  // layer, as the tabs expect the two to match.
  c.currentLayer = clip;
  c.currentKeyframe = asKey(lstGetNth(&clip->keyframes, 2));
  testState.editor.editorView = 1;
  const char* names[] = {"background", "layer", "look", "timing", "keyframe", "extras"};
  // Tab 1 gives "panel-1-background.png". The digit is made by adding to '0', which works for tab
  // numbers of one digit.
  for (int32_t tab = 1; tab <= 6; ++tab)
    shoot(std::string("panel-") + char('0' + tab) + "-" + names[tab - 1] + ".png", tab);
  testState.editor.editorView = 2;
  c.currentFrame = 40;
  shoot("panel-time-view.png", 4);
  // Built here and not through shoot(), which makes only the full panel at the bottom: the 0 puts
  // it at the top and the 1 collapses it. The preview is then drawn again before the picture is
  // taken.
  ASSERT_EQ(buildEditorPanel(&testState, &request, 0, 1, 4), 0);
  refreshPreview(&testState);
  std::string error;
  ASSERT_TRUE(guiWriteScreenshot(folder + "/panel-collapsed-top.png", &error)) << error;
}

}  // namespace
