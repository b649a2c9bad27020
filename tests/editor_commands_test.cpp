// The main panel's, background tab's and layer tab's commands and the option
// requesters, run on the operator's state with the headless GUI answering the
// requesters as a person would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <functional>
#include <string>
#include <string_view>

#include "caption/text_picture.h"
#include "core/session.h"
#include "editor/commands/commands.h"
#include "editor/loop_state.h"
#include "editor/pointer_editing.h"
#include "format/records.h"
#include "format/settings_codec.h"
#include "gui/elements.h"
#include "gui/gui_host.h"
#include "host/res.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "panel/editor_panel.h"
#include "preview/preview.h"
#include "operator.h"
#include "render/outline.h"
#include "requesters/option_requesters.h"
#include "settings/settings_file.h"
#include "ut/title_style.h"
#include "support/composition_fixture.h"
#include "support/gui_fixture.h"
#include "support/media_files.h"
#include "support/mo3_command.h"
#include "support/test_home.h"

// The title library's style copies, as the host makes them, except that a test can
// make the next one fail as if memory had run out. These definitions take the place
// of the host library's own for this suite.
namespace {
// A one-shot switch: utAllocSaveStyle clears it as it fails, so one allocation fails and the next
// succeeds again. Set it right before the command meant to fail; left set, it would hit whichever
// style allocation comes next, even in a later test of the same process.
bool failNextStyle = false;
}  // namespace

// Gives a malloc'd record filled by writeHostStyle, or null when a test armed failNextStyle or
// when malloc itself fails. The caller owns the record and hands it back through utFreeSaveStyle.
UtStyle* utAllocSaveStyle() {
  if (failNextStyle) {
    failNextStyle = false;
    return nullptr;
  }
  auto* style = static_cast<UtStyle*>(std::malloc(sizeof(UtStyle)));
  if (style) writeHostStyle(style);
  return style;
}

// Has to stay free() as long as utAllocSaveStyle uses malloc. Null is accepted, since free does
// nothing with it.
void utFreeSaveStyle(UtStyle* style) { std::free(style); }

namespace {

// Queues the steps and returns; they are used up later, when a requester or the editor asks for
// input. So a test calls this before the command that shows the requester. A text that does not
// parse fails the test, but ASSERT leaves just this helper: the calling test goes on.
void script(const std::string& text) {
  std::string error;
  ASSERT_TRUE(guiRunScriptText(text, &error)) << error;
}

// The editor's resources on the headless screen, a 720 x 576 frame and a 50-frame
// effect with a colour background.
class EditorTest : public GuiTest {
 protected:
  // Builds the state in the order its parts need: the base fixture first, then the project format
  // and scene, the composition, the editor's strings and images, and last the loop. No panel is
  // built here, so gadget handles mean nothing until a test calls giveHandles or buildEditorPanel.
  void SetUp() override {
    GuiTest::SetUp();
    hostSession().format.width = 720;
    hostSession().format.height = 576;
    hostSession().scenes = {{0x1001, "Bars", "pattern:bars", 50}};
    useFrame(720, 576, 50);
    Composition& c = testState.composition;
    applyDefaultOptions(&c);
    c.backgroundType = kBackgroundColour;
    // Page 2 holds the layer gadgets; the background gadgets are on page 1. Tests that need
    // another page set editMode themselves.
    c.editMode = 2;
    testState.editor.strings = resLoadStrings("montavo3");
    testState.editor.images = resLoadImages("montavo3");
    ASSERT_NE(testState.editor.strings, nullptr);
    ASSERT_NE(testState.editor.images, nullptr);
    testState.editor.editorView = 1;
    testState.editor.editorScreen = screen;
    setOverlayMetrics(&testState.overlay, screenWidth);
    loop.request = request;
    loop.panelAtBottom = 1;
    // Taken at the end of the set-up, so that TearDown can compare the count once the test's state
    // is released. A picture that a test or a command forgets to free then shows up as a
    // difference.
    liveAtStart = hostSession().liveImages;
  }

  // Undoes SetUp from the top down: the panel goes before the strings and images it was built
  // with, and their pointers are cleared before the state is reset. The picture count and the
  // script errors are checked after that, while the base fixture is still up.
  void TearDown() override {
    // Many tests use made-up handles and have no panel, and one removes its panel itself, so there
    // may be nothing to take down.
    if (testState.editor.mainPanel) removeEditorPanel(&testState);
    clearUndoHistories(&testState);
    resFreeStrings(testState.editor.strings);
    resFreeImages(testState.editor.images);
    testState.editor.strings = nullptr;
    testState.editor.images = nullptr;
    resetOperatorState(&testState);
    EXPECT_EQ(hostSession().liveImages, liveAtStart);
    EXPECT_EQ(guiScriptErrors(), 0);
    GuiTest::TearDown();
  }

  static Composition& comp() { return testState.composition; }
  // One entry in the history is one undoable edit, so the tests compare this count before and
  // after a command to see whether it was remembered, and as how many steps.
  static int32_t undoSteps() { return lstCount(&testState.undo.undoHistory); }
  static int32_t redoSteps() { return lstCount(&testState.undo.redoHistory); }
  static Layer* layerAt(int32_t index) {
    // The index counts from 0, the list function from 1: layerAt(0) asks for node 1, the first
    // layer, which is the one in front.
    return asLayer(lstGetNth(&testState.composition.layers, index + 1));
  }

  // A layer of the kind at the end of the list with one key at the frame's centre,
  // its path built; the first one made becomes current.
  static Layer* appendLayer(int32_t sourceType) {
    // This goes around the commands: it leaves no undo step and does not mark the composition as
    // modified. Tests can therefore set up layers with it and still expect undoSteps() and
    // modified to start at 0.
    Composition& c = comp();
    Layer* layer = newLayer(c, sourceType, u"Clip");
    Keyframe* key = newKeyframe(c, layer);
    lstAddTail(&layer->keyframes, &key->link);
    lstAddTail(&c.layers, &layer->link);
    // Comes after the key is linked, since the path is built from the layer's keys. A test that
    // adds or moves keys afterwards calls rebuildLayerPath again when it depends on the path.
    rebuildLayerPath(&testState, layer);
    if (!c.currentLayer) {
      c.currentLayer = layer;
      c.currentKeyframe = key;
    }
    return layer;
  }

  // Sends a gadget message to the command groups of this suite; false when none of
  // them took it.
  bool send(UgElementHandle element, int32_t value = 0, uint16_t event = kUgEventChanged) {
    // Zeroed first, so that fields a test does not set have a fixed value instead of leftovers
    // from the stack.
    UgMessage m{};
    m.kind = kUgMsgGadget;
    m.gadget.element = element;
    m.gadget.event = event;
    m.gadget.value = value;
    // The groups are asked in turn and the first that takes the message ends the search. True
    // means that a command recognised the gadget, not that it changed something: the delete button
    // with no layer left still gives true. Tests check the undo count or the stored bytes for the
    // effect.
    return runNavigationCommand(&testState, &loop, m) || runBackgroundCommand(&testState, &loop, m) ||
           runLayerCommand(&testState, &loop, m);
  }

  // Every gadget a distinct handle, as if the whole panel were shown.
  void giveHandles() {
    // Treats the gadget struct as one array of handles, which holds as long as it has nothing but
    // UgElementHandle members. The first gets 5000, the next 5001 and so on; equal values would
    // send a message to the wrong command. No real gadget stands behind these numbers, so a test
    // that looks at a popup builds the panel instead.
    auto* words = reinterpret_cast<UgElementHandle*>(&testState.editor.gadgets);
    const size_t count = sizeof(EditorGadgets) / sizeof(UgElementHandle);
    for (size_t i = 0; i < count; ++i) words[i] = static_cast<UgElementHandle>(5000 + i);
  }
  // Returns a reference into the state and not a copy. Undo and redo can build the panel again
  // with new handles, so tests read the handle anew at each send and should not keep one across
  // such a command.
  MainPanelGadgets& main() { return testState.editor.gadgets.main; }
  TabPageGadgets& page() { return testState.editor.gadgets.page; }

  // The composition as its settings file stores it, selection included.
  std::string stored() {
    // Written to a file of its own in the test's folder, so taking this snapshot leaves the
    // composition's real settings file alone.
    const std::string path = testFolder() + "/stored.mo3";
    // While editing, the selection is held as pointers to the current layer and key. Their
    // positions have to be brought up to date before the write, or two states that differ in the
    // selection alone could give the same bytes.
    storeSelectionPositions(&comp());
    EXPECT_EQ(writeSettingsFile(&comp(), path), 0);
    return readFile(path);
  }

  // Lives as long as the test, so a drag begun by one send is still under way at the next one.
  EditorLoop loop{};
  int64_t liveAtStart = 0;
};

// ---------------------------------------------------------------------------
// Option requesters

struct ChoiceCase {
  const char* name;
  int32_t (*ask)(OperatorState*);
  const char* row;  // the label clicked
  // Rows count from 1, because 0 is the answer of a requester that was refused.
  int32_t answer;   // its row's number
};

TEST_F(EditorTest, ChoiceRequestersAnswerTheRowSetOnOkAndNothingOtherwise) {
  // Needed for the rows about a layer's motion and for the load modes: with no layer the former
  // are disabled and the latter answer without asking, as the next test shows.
  appendLayer(kSourceColour);
  const ChoiceCase cases[] = {
      {"new layer", askNewLayerSource, "Text", 5},
      {"archive save", askArchiveSaveKind, "The current layer's motion", 2},
      {"archive delete", askArchiveDeleteKind, "A motion", 2},
      {"archive load", askArchiveLoadKind, "A motion", 2},
      {"composition load", askCompositionLoadMode, "Apply its motion to the layers", 3},
      {"move load", askMoveLoadMode, "Apply to the current layer", 2},
      {"path transform", askPathTransform, "Reverse the path and its time span", 5},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    script("answer ok");
    EXPECT_EQ(c.ask(&testState), 1);  // the first row is preselected
    script("click \"" + std::string(c.row) + "\"\nanswer ok");
    EXPECT_EQ(c.ask(&testState), c.answer);
    // The same click as before, now refused: choosing a row does not count until the requester is
    // confirmed. Closing the window, further down, is a refusal as well.
    script("click \"" + std::string(c.row) + "\"\nanswer cancel");
    EXPECT_EQ(c.ask(&testState), 0);
    script("click \"" + std::string(c.row) + "\"\nclose");
    EXPECT_EQ(c.ask(&testState), 0);
    // A step left over would answer the next requester in the table and make the wrong row fail.
    EXPECT_EQ(guiScriptStepsLeft(), 0);
  }
}

TEST_F(EditorTest, WithoutALayerOnlyTheCompositionIsOffered) {
  // The move row is disabled: clicking it leaves the composition chosen.
  script("click \"The current layer's motion\"\nanswer ok");
  EXPECT_EQ(askArchiveSaveKind(&testState), 1);
  // Load modes need no question: nothing is shown, no step is used.
  script("answer cancel");
  // With no layer there is just one sensible way to load, so the mode comes back at once: 2 here
  // and 1 for a move. The queued cancel stays unused, which the step count of 1 proves.
  EXPECT_EQ(askCompositionLoadMode(&testState), 2);
  EXPECT_EQ(askMoveLoadMode(&testState), 1);
  EXPECT_EQ(guiScriptStepsLeft(), 1);
  EXPECT_EQ(askArchiveDeleteKind(&testState), 0);  // the step is still there for the next one
}

TEST_F(EditorTest, ClosingAnEffectLengthQuestionKeepsItsAnswer) {
  script("close");
  // Unlike the choice requesters above, closing is no refusal here and never gives 0 in these
  // cases: the row set at that moment counts. Untouched that is row 3; after the click below it is
  // row 1.
  EXPECT_EQ(askShorterEffect(&testState), 3);
  script("click \"Cut time off the start\"\nclose");
  EXPECT_EQ(askShorterEffect(&testState), 1);
  script("click \"Add the time at the end\"\nanswer ok");
  EXPECT_EQ(askLongerEffect(&testState), 2);
}

// Follows testState.answers through a chain of requesters. Each one starts from the rows the last
// confirmed one left, so the order of the blocks matters: a click toggles a row, and what it turns
// on or off depends on what was remembered before.
TEST_F(EditorTest, PasteRequestersRememberOnlyConfirmedRows) {
  Layer* layer = appendLayer(kSourceStill);
  RememberedAnswers& a = testState.answers;
  // Cancelled after changes: nothing remembered.
  script("click Shadow\nclick Mask\nanswer cancel");
  EXPECT_EQ(askPasteLook(&testState), 0);
  // Both rows were on to begin with. The clicks turned them off on the requester alone, and the
  // cancel threw that away.
  EXPECT_EQ(a.pasteLookShadow, 1);
  EXPECT_EQ(a.pasteLookMask, 1);
  script("click Shadow\nclose");
  EXPECT_EQ(askPasteLook(&testState), 0);
  EXPECT_EQ(a.pasteLookShadow, 1);
  // Confirmed: the rows as left, and remembered for next time.
  script("click Shadow\nanswer ok");
  EXPECT_EQ(askPasteLook(&testState), kPasteBorder | kPasteMask | kPasteSoftEdge);
  EXPECT_EQ(a.pasteLookShadow, 0);
  script("answer ok");
  // No row was clicked this time, so Shadow is missing because the requester opened with the
  // remembered answer.
  EXPECT_EQ(askPasteLook(&testState), kPasteBorder | kPasteMask | kPasteSoftEdge);

  // A screen blend has no border to paste: confirmed, the border is remembered unwanted.
  layer->screenBlend = 1;
  script("click Border\nanswer ok");
  EXPECT_EQ(askPasteLook(&testState), kPasteMask | kPasteSoftEdge);
  EXPECT_EQ(a.pasteLookBorder, 0);

  // Position starts off and Opacity starts on, so one click on each swaps them. That is why
  // Position appears in the result and Opacity does not.
  script("click Position\nclick Opacity\nanswer ok");
  EXPECT_EQ(askPasteKeyframe(&testState, layer),
            kPastePosition | kPasteSize | kPasteKeepAspect | kPasteRotation);
  EXPECT_EQ(a.pasteKeyPosition, 1);
  EXPECT_EQ(a.pasteKeyOpacity, 0);
  script("click Size\nanswer cancel");
  EXPECT_EQ(askPasteKeyframe(&testState, layer), 0);
  EXPECT_EQ(a.pasteKeySize, 1);

  // A colour area has neither crop nor aspect: those rows add nothing and keep their
  // answers through a confirmation.
  a.pasteKeyCrop = 1;
  // Crop was set to 1 by hand just before, and Keep aspect is 1 from the earlier answer. Had the
  // clicks on these two rows counted, confirming would have stored 0 for both.
  Layer* colour = appendLayer(kSourceColour);
  script("click Crop\nclick \"Keep aspect\"\nanswer ok");
  EXPECT_EQ(askPasteKeyframe(&testState, colour), kPastePosition | kPasteSize | kPasteRotation);
  EXPECT_EQ(a.pasteKeyCrop, 1);
  EXPECT_EQ(a.pasteKeyAspect, 1);
  Layer* text = appendLayer(kSourceText);
  script("answer ok");
  // Keep aspect is back, as its answer outlived the colour area. Crop is still remembered as 1
  // too, yet a text layer does not get it: the layer's type has a say as well as the memory.
  EXPECT_EQ(askPasteKeyframe(&testState, text),
            kPastePosition | kPasteSize | kPasteKeepAspect | kPasteRotation);
}

TEST_F(EditorTest, SnappingOptionsChangeAtOnceAndCancelPutsThemBack) {
  Composition& c = comp();
  const std::string before = stored();
  const std::string changes =
      "click \"Position grid\"\nclick \"Angle steps\"\ndrag \"Grid width\" 60 0\n"
      "drag \"Width step\" 37 0\ndrag \"Angle step\" -200 0\n";
  script(changes + "answer cancel");
  editGridOptions(&testState);
  // Compares the whole stored composition, so a single option that the cancel failed to put back
  // is noticed, whichever it is. EXPECT_TRUE around the comparison keeps a failure from printing
  // the file's bytes.
  EXPECT_TRUE(stored() == before);

  // The same changes as before, but closing the window keeps them where cancel took them back.
  script(changes + "close");
  editGridOptions(&testState);
  EXPECT_EQ(c.gridOn, 1);
  EXPECT_EQ(c.angleSnapOn, 1);
  EXPECT_EQ(c.sizeGridOn, 0);
  // Only a range is checked, since the exact step depends on how many values one pixel of the
  // slider covers. 10 is the step before the drag.
  EXPECT_GT(c.gridStepX, 10);
  EXPECT_LE(c.gridStepX, 100);
  EXPECT_EQ(c.gridStepY, 10);
  EXPECT_GT(c.sizeStepX, 10);
  EXPECT_EQ(c.sizeStepX % 2, 0);  // the size grid has only even steps
  EXPECT_EQ(c.angleStep, 2);      // the slider's lowest value
  EXPECT_EQ(c.sizeStepY, 10);
  // The slider runs over half steps and the callback doubles its position: 18 gives a step of 36.
  // Odd steps cannot be reached that way.
  EXPECT_EQ(sizeStepCallback(18), 36);
}

// ---------------------------------------------------------------------------
// Layers

TEST_F(EditorTest, ANewLayerComesFirstAndCurrentWithOneKeyAtTheCentre) {
  giveHandles();
  Layer* old = appendLayer(kSourceColour);
  // A frame other than the new layer's start, so that the check further down proves the command
  // moved the time.
  comp().currentFrame = 17;
  script("click \"Colour area\"\nanswer ok");
  ASSERT_TRUE(send(page().addLayerButton));
  ASSERT_EQ(lstCount(&comp().layers), 2);
  Layer* layer = layerAt(0);
  EXPECT_NE(layer, old);
  EXPECT_EQ(comp().currentLayer, layer);
  ASSERT_EQ(lstCount(&layer->keyframes), 1);
  const Keyframe* key = firstKey(layer);
  EXPECT_EQ(comp().currentKeyframe, key);
  EXPECT_EQ(comp().currentFrame, layer->startFrame);
  // Half the 720 x 576 frame is 360 and 288; the size below is a third of it, 720 / 3 = 240 and
  // 576 / 3 = 192.
  EXPECT_EQ(key->x, 360);
  EXPECT_EQ(key->y, 288);
  EXPECT_EQ(key->width, 240);
  EXPECT_EQ(key->height, 192);
  EXPECT_EQ(key->keepAspect, 0);
  EXPECT_NE(layer->path, nullptr);
  EXPECT_NE(layer->layerId, old->layerId);
  EXPECT_EQ(comp().modified, 1);
  // The layer and its first key are added together and have to be undone together, so they make
  // one step.
  EXPECT_EQ(undoSteps(), 1);
}

TEST_F(EditorTest, ANewTextLayerIsAsHighAsItsCaption) {
  giveHandles();
  script("click Text\nanswer ok");
  ASSERT_TRUE(send(page().addLayerButton));
  Layer* layer = comp().currentLayer;
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->sourceType, kSourceText);
  EXPECT_EQ(layer->captionFitWidth, 0);
  const Keyframe* key = firstKey(layer);
  EXPECT_EQ(key->width, 360);
  // Draws the caption again at the key's width, 360, half the frame. The key's height is then
  // compared with the real picture, because a fixed number would depend on the fonts installed.
  // The picture belongs to the test, which frees it below.
  Image* caption = makeTextPicture(layer, 360, 1, 720, nullptr);
  ASSERT_NE(caption, nullptr);
  EXPECT_GT(caption->height, 10);
  EXPECT_EQ(key->height, evenDown(caption->height));
  EXPECT_EQ(key->keepAspect, 1);
  opFreeImage(caption);
}

TEST_F(EditorTest, NewPictureAndClipLayersTakeTheirSources) {
  giveHandles();
  const std::string home = hostSession().kvhome;
  // Four times as wide as high, a shape unlike that of the frame, so that a size taken from the
  // frame instead of the picture would be noticed.
  ASSERT_TRUE(makeMedia(home + "/imagepool/stills/wide.png", "color=c=red:s=400x100"));
  script("click \"Still image\"\nanswer ok\nanswer media stills/wide.png");
  ASSERT_TRUE(send(page().addLayerButton));
  Layer* still = comp().currentLayer;
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->imageChosen, 1);
  // The stored name holds the path as seen from the home folder, beginning with a slash, and not
  // the full path on disk.
  EXPECT_STREQ(reinterpret_cast<const char*>(still->imageName.bytes + kTxNamePathOffset),
               "/imagepool/stills/wide.png");
  // Fitted into a third of the frame with the picture's shape.
  const Keyframe* key = firstKey(still);
  // The box is a third of the frame, 240 x 192. For a 400 x 100 picture the width is the tighter
  // side: 240 / 400 = 0.6, and 100 * 0.6 gives a height of 60.
  EXPECT_EQ(key->width, 240);
  EXPECT_EQ(key->height, 60);

  // A clip layer is captioned with the clip's name, cut to 200 characters.
  const std::string longName(250, 'n');
  // The id 0x2001 is the 8193 that the script answers with.
  hostSession().scenes = {{0x2001, longName, "pattern:bars", 50}};
  script("click \"Scene clip\"\nanswer ok\nanswer scene 8193");
  ASSERT_TRUE(send(page().addLayerButton));
  Layer* clip = layerAt(0);
  EXPECT_EQ(clip->sourceClipId, 0x2001);
  EXPECT_EQ(xcslen(clip->captionText), 200u);
  EXPECT_EQ(clip->captionText[199], u'n');
  EXPECT_EQ(layerAt(1), still);

  // Refused requesters, or a clip the project lacks, add nothing.
  const int32_t steps = undoSteps();
  for (const char* refusal : {"click \"Still image\"\nanswer ok\nanswer cancel",
                              "click Animation\nanswer ok\nanswer cancel",
                              "click \"Scene clip\"\nanswer ok\nanswer cancel",
                              "answer cancel"}) {
    script(refusal);
    // Still true: the command took the button's message, then stopped at the refusal. That nothing
    // was added shows in the layer and step counts after the loop.
    EXPECT_TRUE(send(page().addLayerButton));
  }
  EXPECT_EQ(lstCount(&comp().layers), 2);
  EXPECT_EQ(undoSteps(), steps);
  EXPECT_EQ(guiScriptStepsLeft(), 0);
}

TEST_F(EditorTest, ARefusedSourceLeavesTheOldType) {
  Layer* layer = appendLayer(kSourceColour);
  // A real panel instead of made-up handles, because this test looks at what the popup itself
  // shows.
  ASSERT_EQ(buildEditorPanel(&testState, &request, 1, 0, 2), 0);
  GuiGadget* popup = guiPanelGadget(testState.editor.tabPage, page().sourceTypePopup);
  ASSERT_NE(popup, nullptr);
  // Popup entries count from 0 and source types from 1: a colour area is type 4 and so entry 3.
  // Likewise entry 0 is a scene clip, 1 a still image and 4 a text.
  EXPECT_EQ(popup->index, 3);
  const std::string before = stored();
  // The popup shows the entry chosen (as the toolkit leaves it) until the command ends.
  popup->index = 1;
  script("answer cancel");  // the media request for a still
  ASSERT_TRUE(send(page().sourceTypePopup, 1));
  // The refusal has to put the popup back as well as keep the type; otherwise the panel would show
  // a still image for a layer that is a colour area.
  EXPECT_EQ(popup->index, 3);
  popup->index = 0;
  script("answer cancel");  // the clip requester
  ASSERT_TRUE(send(page().sourceTypePopup, 0));
  EXPECT_EQ(popup->index, 3);
  EXPECT_EQ(guiScriptStepsLeft(), 0);
  EXPECT_EQ(layer->sourceType, kSourceColour);
  EXPECT_TRUE(stored() == before);
  EXPECT_EQ(undoSteps(), 0);
  EXPECT_EQ(comp().modified, 0);

  // A source the layer had already is taken again without asking; a text has no caption.
  layer->imageChosen = 1;
  layer->captionOn = 1;
  ASSERT_TRUE(send(page().sourceTypePopup, 1));
  EXPECT_EQ(layer->sourceType, kSourceStill);
  ASSERT_TRUE(send(page().sourceTypePopup, 4));
  EXPECT_EQ(layer->sourceType, kSourceText);
  EXPECT_EQ(layer->captionOn, 0);
  // One step for each change of type. Turning the caption off belongs to the change to text and is
  // undone with it.
  EXPECT_EQ(undoSteps(), 2);
}

TEST_F(EditorTest, DeletingTheOnlyLayerLeavesNothingCurrent) {
  giveHandles();
  appendLayer(kSourceColour);
  comp().currentFrame = 12;
  ASSERT_TRUE(send(page().deleteLayerButton));
  EXPECT_EQ(lstCount(&comp().layers), 0);
  EXPECT_EQ(comp().currentLayer, nullptr);
  EXPECT_EQ(comp().currentKeyframe, nullptr);
  // Nothing is left whose start the time could jump to, so the frame stays where it was.
  EXPECT_EQ(comp().currentFrame, 12);
  // Deleting with nothing left, and copying nothing, do nothing.
  EXPECT_TRUE(send(page().deleteLayerButton));
  EXPECT_TRUE(send(page().copyLayerButton));
  // The step is the first deletion's. The second delete and the copy found no current layer and
  // were not remembered.
  EXPECT_EQ(undoSteps(), 1);
  ASSERT_TRUE(send(main().undoButton));
  EXPECT_EQ(lstCount(&comp().layers), 1);
  EXPECT_EQ(comp().currentLayer, layerAt(0));
}

TEST_F(EditorTest, UndoBackToAnEmptyCompositionKeepsTheFrame) {
  giveHandles();
  comp().currentFrame = 30;
  script("click \"Colour area\"\nanswer ok");
  ASSERT_TRUE(send(page().addLayerButton));
  EXPECT_EQ(comp().currentFrame, 0);
  // Adding the layer moved the time to its start, frame 0, so the frame is set again. The undo
  // then leads to a composition without layers and must leave it at 30, while the redo selects the
  // layer and goes to frame 0.
  comp().currentFrame = 30;
  ASSERT_TRUE(send(main().undoButton));
  EXPECT_EQ(lstCount(&comp().layers), 0);
  EXPECT_EQ(comp().currentLayer, nullptr);
  EXPECT_EQ(comp().currentFrame, 30);
  ASSERT_TRUE(send(main().redoButton));
  EXPECT_EQ(lstCount(&comp().layers), 1);
  EXPECT_EQ(comp().currentFrame, 0);
  // With both histories used up the buttons do nothing.
  ASSERT_TRUE(send(main().redoButton));
  EXPECT_EQ(redoSteps(), 0);
}

TEST_F(EditorTest, ACopyFollowsItsLayerWithItsOwnIdAndKeys) {
  giveHandles();
  Layer* layer = appendLayer(kSourceColour);
  Keyframe* second = newKeyframe(comp(), layer);
  second->frame = 40;
  second->x = 100;
  lstAddTail(&layer->keyframes, &second->link);
  layer->boxValid = 1;
  Layer* below = appendLayer(kSourceText);
  ASSERT_TRUE(send(page().copyLayerButton));
  ASSERT_EQ(lstCount(&comp().layers), 3);
  // The copy goes directly after its original and before the layer that followed it, so the order
  // is now original, copy, text.
  Layer* copy = layerAt(1);
  EXPECT_EQ(layerAt(2), below);
  EXPECT_EQ(comp().currentLayer, copy);
  EXPECT_EQ(comp().currentKeyframe, firstKey(copy));
  EXPECT_NE(copy->layerId, layer->layerId);
  EXPECT_NE(copy->path, nullptr);
  // The copy needs a path and key records of its own. If it shared them, a change to one layer's
  // motion would show up in the other.
  EXPECT_NE(copy->path, layer->path);
  ASSERT_EQ(lstCount(&copy->keyframes), 2);
  EXPECT_NE(lastKey(copy), second);
  EXPECT_EQ(lastKey(copy)->x, 100);
  EXPECT_EQ(lastKey(copy)->frame, 40);
}

TEST_F(EditorTest, ReorderingLayersIsAnEditThatUndoes) {
  giveHandles();
  Layer* a = appendLayer(kSourceColour);
  Layer* b = appendLayer(kSourceText);
  Layer* c = appendLayer(kSourceColour);
  // The id is kept because the check after the undos compares by id: the pointers taken above need
  // not be valid once the history has put layers back.
  const uint32_t firstId = a->layerId;
  comp().currentLayer = a;
  // Already at the front: nothing moves, nothing is remembered.
  ASSERT_TRUE(send(main().layerUpButton));
  ASSERT_TRUE(send(main().layerToFrontButton));
  EXPECT_EQ(undoSteps(), 0);
  EXPECT_EQ(comp().modified, 0);
  // From here the order runs: a b c, down gives b a c, to the back gives b c a. With c current, up
  // gives c b a. The second to-back and the to-front find the layer already there and leave no
  // step, so three undos lead back to a b c.
  ASSERT_TRUE(send(main().layerDownButton));
  EXPECT_EQ(layerAt(0), b);
  EXPECT_EQ(layerAt(1), a);
  EXPECT_EQ(comp().modified, 1);
  EXPECT_EQ(undoSteps(), 1);
  ASSERT_TRUE(send(main().layerToBackButton));
  EXPECT_EQ(layerAt(2), a);
  ASSERT_TRUE(send(main().layerToBackButton));
  EXPECT_EQ(undoSteps(), 2);
  comp().currentLayer = c;
  ASSERT_TRUE(send(main().layerUpButton));
  EXPECT_EQ(layerAt(0), c);
  ASSERT_TRUE(send(main().layerToFrontButton));
  EXPECT_EQ(undoSteps(), 3);
  ASSERT_TRUE(send(main().undoButton));
  ASSERT_TRUE(send(main().undoButton));
  ASSERT_TRUE(send(main().undoButton));
  EXPECT_EQ(layerAt(0)->layerId, firstId);
  EXPECT_EQ(layerAt(1)->sourceType, kSourceText);
}

// ---------------------------------------------------------------------------
// Navigation and time

TEST_F(EditorTest, LayerAndKeyNavigationSelectsTheNodeAndItsTime) {
  giveHandles();
  Layer* a = appendLayer(kSourceColour);
  Layer* b = appendLayer(kSourceColour);
  Keyframe* end = newKeyframe(comp(), b);
  end->frame = 49;
  end->x = 1000;  // outside the frame: selecting it zooms out
  lstAddTail(&b->keyframes, &end->link);
  // The second key was added after appendLayer had built the path, so it has to be built again to
  // run through both keys.
  rebuildLayerPath(&testState, b);
  ASSERT_TRUE(send(main().lastLayerButton));
  EXPECT_EQ(comp().currentLayer, b);
  // Going to a layer selects its first key as well, which keeps the current key inside the current
  // layer.
  EXPECT_EQ(comp().currentKeyframe, firstKey(b));
  ASSERT_TRUE(send(main().nextKeyButton));
  EXPECT_EQ(comp().currentKeyframe, end);
  EXPECT_EQ(comp().currentFrame, 49);
  EXPECT_EQ(testState.editor.zoomedOut, 1);
  ASSERT_TRUE(send(main().nextKeyButton));  // none after the last
  EXPECT_EQ(comp().currentKeyframe, end);
  ASSERT_TRUE(send(main().prevLayerButton));
  EXPECT_EQ(comp().currentLayer, a);
  EXPECT_EQ(comp().currentFrame, 0);
  ASSERT_TRUE(send(main().prevLayerButton));
  EXPECT_EQ(comp().currentLayer, a);
  // Selecting, moving in time and zooming out are not edits, so none of this can be undone or
  // marks the composition as modified.
  EXPECT_EQ(undoSteps(), 0);
  EXPECT_EQ(comp().modified, 0);
}

TEST_F(EditorTest, FrameStepsStopAtTheEffectsEnds) {
  giveHandles();
  testState.editor.editorView = 2;
  Layer* layer = appendLayer(kSourceColour);
  Keyframe* end = newKeyframe(comp(), layer);
  end->frame = 49;
  lstAddTail(&layer->keyframes, &end->link);
  rebuildLayerPath(&testState, layer);
  ASSERT_TRUE(send(main().frameBackButton));
  EXPECT_EQ(comp().currentFrame, 0);
  comp().currentFrame = 48;
  ASSERT_TRUE(send(main().frameForwardButton));
  EXPECT_EQ(comp().currentFrame, 49);
  EXPECT_EQ(comp().currentKeyframe, end);  // the key at that frame
  ASSERT_TRUE(send(main().frameForwardButton));
  // The effect has 50 frames, numbered 0 to 49, so one step forward from 49 stays there.
  EXPECT_EQ(comp().currentFrame, 49);
  ASSERT_TRUE(send(main().frameBackButton));
  EXPECT_EQ(comp().currentFrame, 48);
  // Between two keys the current one is the key before the frame: at 48 that is the key at 0,
  // since the other starts to count at 49.
  EXPECT_EQ(comp().currentKeyframe, firstKey(layer));
  // The time slider: held while pressed, the key at its frame, let go on release.
  ASSERT_TRUE(send(main().timeSlider, 0, kUgEventPressed));
  EXPECT_EQ(testState.editor.timeSliderHeld, 1);
  ASSERT_TRUE(send(main().timeSlider, 60, kUgEventChanged));
  // The value sent, 60, lies past the end and is limited to the last frame, 49.
  EXPECT_EQ(comp().currentFrame, 49);
  EXPECT_EQ(comp().currentKeyframe, end);
  ASSERT_TRUE(send(main().timeSlider, 5, kUgEventReleased));
  EXPECT_EQ(comp().currentFrame, 5);
  EXPECT_EQ(testState.editor.timeSliderHeld, 0);
  EXPECT_EQ(comp().modified, 0);
}

TEST_F(EditorTest, ResetPutsThePageBackAndChangesNothingTwice) {
  giveHandles();
  Layer* layer = appendLayer(kSourceColour);
  Keyframe* key = firstKey(layer);
  Keyframe* end = newKeyframe(comp(), layer);
  end->frame = 30;
  lstAddTail(&layer->keyframes, &end->link);
  layer->endFrame = 30;
  layer->startFrame = 0;
  layer->borderOn = layer->shadowOn = 1;
  layer->softEdge = 4;
  key->angle = 45.0;
  key->extraTurns = 2;
  for (int32_t tab : {3, 4, 5}) {
    comp().editMode = tab;
    // Each page is reset twice in a row. The second time there is nothing left to put back, and
    // the count below shows that such a reset adds no undo step.
    ASSERT_TRUE(send(main().resetTabButton));
    ASSERT_TRUE(send(main().resetTabButton));
  }
  EXPECT_EQ(layer->borderOn + layer->shadowOn + layer->softEdge, 0);
  EXPECT_EQ(layer->endFrame, 49);
  // The last key moves along with the layer's end, from 30 to 49, so the layer's span and its keys
  // go on matching.
  EXPECT_EQ(end->frame, 49);
  EXPECT_EQ(key->angle, 0.0);
  EXPECT_EQ(key->extraTurns, 0u);
  EXPECT_EQ(undoSteps(), 3);  // one per page: a second reset changes nothing
  comp().editMode = 2;
  ASSERT_TRUE(send(main().resetTabButton));
  EXPECT_EQ(undoSteps(), 3);
}

TEST_F(EditorTest, AFailedSaveIsReportedWithOneButton) {
  giveHandles();
  appendLayer(kSourceColour);
  // Settings paths are taken below the home folder, and this folder does not exist there, so the
  // file cannot be written.
  std::strcpy(comp().settingsPath, "/no/such/folder/x.mo3");
  script("answer button 1");
  ASSERT_TRUE(send(main().saveButton));
  EXPECT_EQ(guiScriptStepsLeft(), 0);  // the message took the answer
  std::strcpy(comp().settingsPath, "/programs/montavo3/prefs/saved.mo3");
  std::filesystem::create_directories(hostSession().kvhome + "/programs/montavo3/prefs");
  script("answer button 1");
  ASSERT_TRUE(send(main().saveButton));
  EXPECT_EQ(guiScriptStepsLeft(), 1);  // saved: no message
  EXPECT_TRUE(std::filesystem::exists(hostSession().kvhome + "/programs/montavo3/prefs/saved.mo3"));
  EXPECT_EQ(askArchiveDeleteKind(&testState), 0);  // takes the unused answer
}

// ---------------------------------------------------------------------------
// Captions

TEST_F(EditorTest, CaptionTextFontAndStyleComeFromTheHostsRequesters) {
  giveHandles();
  Layer* layer = appendLayer(kSourceText);
  Keyframe* key = firstKey(layer);
  key->width = 360;
  key->height = 40;
  // A text longer than a caption holds is cut at 200 characters; a text layer's key
  // takes the height of its new text.
  script("answer text \"" + std::string(250, 'w') + "\"");
  ASSERT_TRUE(send(page().captionTextField));
  EXPECT_EQ(xcslen(layer->captionText), 200u);
  Image* caption = makeTextPicture(layer, 360, 1, 720, nullptr);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(key->height, evenDown(caption->height));
  opFreeImage(caption);
  EXPECT_EQ(undoSteps(), 1);
  // Cancelled, or confirmed unchanged: nothing happens.
  script("answer cancel");
  ASSERT_TRUE(send(page().captionTextField));
  // Confirming without typing gives back the same text. The command compares and leaves no step,
  // so undo never has an entry that does nothing.
  script("answer ok");
  ASSERT_TRUE(send(page().captionTextField));
  EXPECT_EQ(undoSteps(), 1);
  EXPECT_EQ(xcslen(layer->captionText), 200u);

  script("answer font \"DejaVu Serif\"");
  ASSERT_TRUE(send(page().fontButton));
  EXPECT_TRUE(std::u16string_view(layer->captionFont) == u"DejaVu Serif");
  script("answer cancel");
  ASSERT_TRUE(send(page().fontButton));
  EXPECT_EQ(undoSteps(), 2);

  uint8_t style[kCaptionStyleBytes];
  std::memcpy(style, layer->captionStyle, sizeof style);
  script("answer cancel");
  ASSERT_TRUE(send(page().styleButton));
  EXPECT_EQ(std::memcmp(style, layer->captionStyle, sizeof style), 0);
  EXPECT_EQ(undoSteps(), 2);
  script("answer style FF0000FF 000000FF off");
  ASSERT_TRUE(send(page().styleButton));
  EXPECT_NE(std::memcmp(style, layer->captionStyle, sizeof style), 0);
  EXPECT_EQ(undoSteps(), 3);
  EXPECT_EQ(guiScriptStepsLeft(), 0);

  // Without a style record to edit, the requester is not shown and nothing changes.
  std::memcpy(style, layer->captionStyle, sizeof style);
  // Armed after the style requests above, as the flag hits the very next allocation. The answer
  // queued below has to stay unused, which proves that the command stopped before showing the
  // requester.
  failNextStyle = true;
  script("answer style 00FF00FF 000000FF on");
  ASSERT_TRUE(send(page().styleButton));
  EXPECT_EQ(guiScriptStepsLeft(), 1);
  EXPECT_EQ(std::memcmp(style, layer->captionStyle, sizeof style), 0);
  EXPECT_EQ(undoSteps(), 3);
  EXPECT_NE(hostSession().lastLogText.find("no style record"), std::string::npos);
  EXPECT_EQ(askArchiveDeleteKind(&testState), 0);  // takes the unused answer
}

TEST_F(EditorTest, TheCaptionSizeSliderSetsTheSizeOrTheWidthPercent) {
  giveHandles();
  Layer* layer = appendLayer(kSourceColour);
  // This flag decides which field the one slider writes: on, the width percent; off, the size.
  // After each release the test also checks that the other field kept its value, so switching back
  // and forth loses neither.
  layer->captionFitWidth = 1;
  send(page().captionSizeSlider, 150, kUgEventReleased);
  EXPECT_EQ(layer->captionWidthPercent, 150);
  EXPECT_EQ(layer->captionSize, 350);
  send(page().captionFitBox, 0);
  EXPECT_EQ(layer->captionFitWidth, 0);
  send(page().captionSizeSlider, 480, kUgEventReleased);
  EXPECT_EQ(layer->captionSize, 480);
  EXPECT_EQ(layer->captionWidthPercent, 150);
}

// ---------------------------------------------------------------------------
// Playing

TEST_F(EditorTest, PlayingLendsTheRenderAnAnimationTableAndTakesItBack) {
  giveHandles();
  appendLayer(kSourceColour);
  appendLayer(kSourceText);
  // Playing goes through the host, which calls the operator to draw the frames. With the entry
  // point set, that happens in this process and on this same state.
  hostSession().operatorAction = OperatorAction;
  hostSession().effect.frames = 50;
  testState.module.editorOpen = 1;
  ASSERT_TRUE(send(main().playAllButton));
  EXPECT_EQ(testState.render.playbackMode, 2);
  EXPECT_GT(hostSession().previewFramesShown, 0);
  // The table is there just for the length of the playback. It must be gone afterwards, or the
  // editor would hold handles that belong to a finished render.
  EXPECT_EQ(testState.render.animHandles, nullptr);
  ASSERT_TRUE(send(main().playButton));
  EXPECT_EQ(testState.render.playbackMode, 1);
  EXPECT_EQ(lstCount(&comp().layers), 2);  // the render worked on the editor's layers
  testState.module.editorOpen = 0;
  EXPECT_EQ(comp().modified, 0);
}

// ---------------------------------------------------------------------------
// Background

TEST_F(EditorTest, BackgroundTypesAskForASourceOnlyWhenTheyHaveNone) {
  giveHandles();
  Composition& c = comp();
  // Without a clip id the composition has no clip yet, so choosing the clip type further down has
  // to ask for one.
  c.backgroundClipId = 0;
  ASSERT_TRUE(makeMedia(hostSession().kvhome + "/imagepool/stills/sky.png", "color=c=blue:s=1440x576"));
  // Refused, or an entry the popup does not offer here: the type stays.
  script("answer cancel");
  ASSERT_TRUE(send(page().backgroundTypePopup, 1));
  ASSERT_TRUE(send(page().backgroundTypePopup, 4));  // storyboard video, outside a storyboard
  ASSERT_TRUE(send(page().backgroundTypePopup, 7));
  EXPECT_EQ(c.backgroundType, kBackgroundColour);
  EXPECT_EQ(undoSteps(), 0);

  script("answer media stills/sky.png");
  ASSERT_TRUE(send(page().backgroundTypePopup, 1));
  EXPECT_EQ(c.backgroundType, kBackgroundImage);
  EXPECT_EQ(c.backgroundImageChosen, 1);
  // Filling the 720 x 576 frame leaves the picture at 1440 x 576, which is 720 too wide; half of
  // that, 360, lies on either side.
  EXPECT_EQ(c.panX, 360);  // a filling picture twice the frame's width is centred
  script("answer scene 4097");
  ASSERT_TRUE(send(page().backgroundTypePopup, 0));
  EXPECT_EQ(c.backgroundType, kBackgroundClip);
  EXPECT_EQ(c.backgroundClipId, 0x1001);
  // Both have their sources now: switching back asks nothing.
  ASSERT_TRUE(send(page().backgroundTypePopup, 1));
  ASSERT_TRUE(send(page().backgroundTypePopup, 0));
  EXPECT_EQ(c.backgroundType, kBackgroundClip);
  EXPECT_EQ(guiScriptStepsLeft(), 0);
  // Four changes of type: image, clip, image, clip. The source chosen in the first two belongs to
  // the same step as the type.
  EXPECT_EQ(undoSteps(), 4);

  // Entry 4 was refused above; with this flag set the same entry is accepted.
  c.storyboardUse = 1;
  ASSERT_TRUE(send(page().backgroundTypePopup, 4));
  EXPECT_EQ(c.backgroundType, kBackgroundHostVideo);
  ASSERT_TRUE(send(page().backgroundSourceButton));  // the host's video has no source to choose
  EXPECT_EQ(undoSteps(), 5);

  ASSERT_TRUE(send(page().backgroundTypePopup, 1));
  ASSERT_TRUE(send(page().backgroundFitPopup, 2));
  // The popup's entries count from 0 and the stored fits from 1, so entry 2 is fit 3, the one that
  // uses the tile scale checked below.
  EXPECT_EQ(c.backgroundFit, 3);
  EXPECT_GE(static_cast<int32_t>(c.tileScale), testState.editor.tileScaleMin);
  EXPECT_LE(static_cast<int32_t>(c.tileScale), testState.editor.tileScaleMax);
  ASSERT_TRUE(send(page().backgroundFitPopup, 2));  // the fit it has
  EXPECT_EQ(undoSteps(), 7);

  ASSERT_TRUE(send(page().panButton));
  EXPECT_EQ(loop.drag.mode, DragMode::panBackground);
  // Ends the drag the button began. No step may be left, because starting to pan and giving up has
  // changed nothing.
  cancelDrag(&testState, &loop);
  EXPECT_EQ(undoSteps(), 7);
}

// ---------------------------------------------------------------------------
// Undo and redo

struct EditCase {
  const char* name;
  int32_t tab;  // the page whose gadget it uses
  // Queues the answers its requester needs, then sends the gadget's message. It reads the handles
  // when it is run, after the panel has been built for its page.
  std::function<void()> run;
};

TEST_F(EditorTest, UndoThenRedoReturnsTheStateBeforeTheUndo) {
  appendLayer(kSourceStill);
  appendLayer(kSourceColour);
  // Gives the background a clip beforehand, so that the row that switches to the clip type asks
  // for nothing.
  comp().backgroundClipId = 0x1001;
  // The rows are not independent: each begins with the composition as the redo of the row before
  // left it. A new row therefore changes what the later ones start from, and the deletion stands
  // last so that the others have a layer to work on.
  const EditCase cases[] = {
      {"add layer", 2, [&] { script("click \"Colour area\"\nanswer ok"); send(page().addLayerButton); }},
      {"copy layer", 2, [&] { send(page().copyLayerButton); }},
      {"layer down", 2, [&] { send(main().layerDownButton); }},
      {"source type", 2, [&] { send(page().sourceTypePopup, 4); }},
      {"caption on", 2, [&] { send(page().captionOnBox, 1); }},
      {"caption place", 2, [&] { send(page().captionPositionPopup, 2); }},
      {"screen blend", 2, [&] { send(page().screenBlendBox, 1); }},
      {"hide picture", 2, [&] { send(page().hidePictureBox, 1); }},
      {"layer colour", 2, [&] { script("answer colour 00FF00FF"); send(page().layerSourceButton); }},
      {"caption text", 2, [&] { script("answer text \"Over the hills\""); send(page().captionTextField); }},
      {"background colour", 1, [&] { script("answer colour 123456FF"); send(page().backgroundSourceButton); }},
      {"background type", 1, [&] { send(page().backgroundTypePopup, 0); }},
      {"background fit", 1, [&] { send(page().backgroundFitPopup, 2); }},
      {"delete layer", 2, [&] { send(page().deleteLayerButton); }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Undo and redo build the panel again, as the real one is: its handles count.
    comp().editMode = c.tab;
    ASSERT_EQ(buildEditorPanel(&testState, &request, 1, 0, c.tab), 0);
    const std::string before = stored();
    const int32_t steps = undoSteps();
    c.run();
    EXPECT_EQ(guiScriptStepsLeft(), 0);
    const std::string after = stored();
    // Guards the two comparisons below: if the command had changed nothing, undo and redo would
    // seem to work without being tested.
    EXPECT_TRUE(after != before);
    EXPECT_EQ(undoSteps(), steps + 1);
    ASSERT_TRUE(send(main().undoButton));
    EXPECT_TRUE(stored() == before);
    ASSERT_TRUE(send(main().redoButton));
    EXPECT_TRUE(stored() == after);
  }
}

TEST_F(EditorTest, ANewEditAfterAnUndoForgetsWhatWasUndone) {
  giveHandles();
  appendLayer(kSourceColour);
  ASSERT_TRUE(send(page().screenBlendBox, 1));
  ASSERT_TRUE(send(main().undoButton));
  EXPECT_EQ(redoSteps(), 1);
  // The box is the opposite of the field behind it: ticking Hide picture sets showPicture to 0.
  ASSERT_TRUE(send(page().hidePictureBox, 1));
  EXPECT_EQ(redoSteps(), 0);
  ASSERT_TRUE(send(main().redoButton));  // nothing to redo: the blend stays off
  EXPECT_EQ(comp().currentLayer->screenBlend, 0);
  EXPECT_EQ(comp().currentLayer->showPicture, 0);
  EXPECT_EQ(undoSteps(), 1);
}

TEST_F(EditorTest, TheTileScaleSliderShowsTheBackgroundAloneWhileHeld) {
  giveHandles();
  Composition& c = comp();
  c.backgroundColour = ugRGB2YUV(0x203040FFu);
  Layer* layer = appendLayer(kSourceColour);
  // Large enough to cover the screen point that is read below, so the pixel tells whether the
  // layer is drawn or not.
  firstKey(layer)->width = 700;
  firstKey(layer)->height = 560;
  testState.editor.tileScaleMin = 25;
  testState.editor.tileScaleMax = 400;
  // Reads the pixel at x 640, y 360 of the screen: 360 full rows, then 640 to the right. It is a
  // lambda because the screen is drawn anew after each message.
  auto centre = [&] { return ugGetVGAScreenAddress()[360 * screenWidth + 640]; };
  const uint32_t background = ugYUV2ARGB_ColorBoost(c.backgroundColour);
  ASSERT_TRUE(send(page().tileScaleSlider, 100, kUgEventPressed));
  EXPECT_EQ(centre(), background);
  ASSERT_TRUE(send(page().tileScaleSlider, 150, kUgEventChanged));
  EXPECT_EQ(centre(), background);
  EXPECT_EQ(c.tileScale, 150u);
  ASSERT_TRUE(send(page().tileScaleSlider, 900, kUgEventReleased));
  EXPECT_EQ(c.tileScale, 400u);  // kept inside the picture's range
  EXPECT_NE(centre(), background);  // the layers are back
  // Pressing, moving and letting go make one step together, so one undo takes the slider back to
  // where it was before the press.
  EXPECT_EQ(undoSteps(), 1);
  EXPECT_EQ(c.modified, 1);
}

// ---------------------------------------------------------------------------
// Screenshots of every option requester over the editor, for a person to look at:
// editor-screenshots/ below the suite's working folder.

TEST_F(EditorTest, ScreenshotsOfTheRequestersOverTheEditor) {
  const std::string folder = "editor-screenshots";
  std::filesystem::create_directories(folder);
  Layer* text = appendLayer(kSourceText);
  // Moved up from the centre, where the second layer lies, so that both can be seen in the
  // pictures. The paths are rebuilt below because this changes a key directly.
  firstKey(text)->y = 150;
  appendLayer(kSourceColour);
  rebuildAllPaths(&testState);
  ASSERT_EQ(buildEditorPanel(&testState, &request, 1, 0, comp().editMode), 0);
  refreshPreview(&testState);
  struct Shot {
    const char* name;
    std::function<void()> ask;
  };
  const Shot shots[] = {
      {"new-layer", [] { askNewLayerSource(&testState); }},
      {"archive-save", [] { askArchiveSaveKind(&testState); }},
      {"archive-delete", [] { askArchiveDeleteKind(&testState); }},
      {"archive-load", [] { askArchiveLoadKind(&testState); }},
      {"composition-load", [] { askCompositionLoadMode(&testState); }},
      {"move-load", [] { askMoveLoadMode(&testState); }},
      {"path-transform", [] { askPathTransform(&testState); }},
      {"shorter-effect", [] { askShorterEffect(&testState); }},
      {"longer-effect", [] { askLongerEffect(&testState); }},
      {"paste-look", [] { askPasteLook(&testState); }},
      {"paste-key", [] { askPasteKeyframe(&testState, testState.composition.currentLayer); }},
      {"snapping", [] { editGridOptions(&testState); }},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    const std::string png = folder + "/" + shot.name + ".png";
    // A picture left from an earlier run would otherwise satisfy the size check even if none was
    // made this time.
    std::filesystem::remove(png);
    script("screenshot " + png + "\nanswer ok");
    shot.ask();
    // A missing file makes file_size throw, which fails the test too. The limit only tells a real
    // picture from an empty one; what it shows is left to the person looking.
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
  }
  EXPECT_EQ(guiScriptStepsLeft(), 0);
  removeEditorPanel(&testState);
}

// ---------------------------------------------------------------------------
// Through the editor's own loop: mo3 edit runs a script headless, and mo3 export
// reads back the composition it saved when it closed.

class EditorScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testFolder();
    std::ofstream(dir + "/project.json")
        << R"({"home": "home", "format": {"width": 720, "height": 576},
               "scenes": [{"id": 4097, "name": "Bars", "source": "pattern:bars", "frames": 50}],
               "activeScene": 4097, "effect": {"frames": 50}})";
    ASSERT_TRUE(makeMedia(dir + "/home/imagepool/stills/logo.png", "color=c=red:s=320x240"));
  }

  // Runs the script in the editor; the exit code, with stderr for the failure message.
  CommandRun edit(const std::string& steps) {
    // Close is added on the last line, so the steps passed in must end with a line break. Without
    // it "click Undo" would become "click Undoclose". The close is also what makes the editor
    // save, and exported() reads that saved file.
    std::ofstream(dir + "/script.txt") << steps << "close\n";
    return mo3("edit " + dir + "/project.json --headless --script " + dir + "/script.txt");
  }
  nlohmann::json exported() {
    const std::string out = dir + "/exported.json";
    const std::string command = std::string(MO3_BINARY_PATH) + " export " + dir + "/project.json > " + out;
    EXPECT_EQ(std::system(command.c_str()), 0);
    return nlohmann::json::parse(readFile(out));
  }
  // Gives an empty text for success and the program's error output otherwise, so that comparing
  // with "" prints the reason when a run fails.
  static std::string editOk(const CommandRun& r) { return r.code == 0 ? "" : r.err; }

  std::string dir;
};

// Leaves the still first and current and the clip behind it, as a new layer goes to the front. It
// makes four undoable edits: two layers, the caption switched on, and its text.
const char kTwoLayers[] =
    "click Layer\n"
    "click \"Add a layer\"\nclick \"Scene clip\"\nanswer ok\nanswer scene 4097\n"
    "click \"Add a layer\"\nclick \"Still image\"\nanswer ok\nanswer media stills/logo.png\n"
    "click \"Show the caption\"\nclick Caption\nanswer text \"Our logo\"\n";

TEST_F(EditorScripts, ATwoLayerPictureInPictureFromAnEmptyComposition) {
  ASSERT_EQ(editOk(edit(std::string(kTwoLayers) + "click \"Move the layer down\"\n")), "");
  const nlohmann::json c = exported();
  ASSERT_EQ(c["layers"].size(), 2u);
  const nlohmann::json& clip = c["layers"][0];
  const nlohmann::json& still = c["layers"][1];
  EXPECT_EQ(clip["sourceType"], 1);
  EXPECT_EQ(clip["sourceClipId"], 4097);
  EXPECT_EQ(clip["captionText"], "Bars");
  EXPECT_EQ(still["sourceType"], 2);
  EXPECT_EQ(still["imageName"]["path"], "/imagepool/stills/logo.png");
  EXPECT_EQ(still["captionOn"], 1);
  EXPECT_EQ(still["captionText"], "Our logo");
  EXPECT_EQ(c["selectedLayer"], 1);  // the still stayed current as it moved down
  for (const nlohmann::json& layer : c["layers"]) {
    ASSERT_EQ(layer["keyframes"].size(), 1u);
    EXPECT_EQ(layer["keyframes"][0]["x"], 360);
    EXPECT_EQ(layer["keyframes"][0]["y"], 288);
  }
  // The picture is 320 x 240. At a width of 240 its height is 240 * 240 / 320 = 180, which fits
  // into the 192 of the box.
  EXPECT_EQ(still["keyframes"][0]["width"], 240);  // 4:3 inside a third of the frame
  EXPECT_EQ(still["keyframes"][0]["height"], 180);

  // The render shows the clip over the still: the frame's centre is not the still's red.
  ASSERT_EQ(mo3("render " + dir + "/project.json -o " + dir + "/frame.yuva --from 0 --to 0").code, 0);
  const std::string words = readFile(dir + "/frame.yuva");
  ASSERT_EQ(words.size(), 720u * 576u * 4u);
  uint32_t centre;
  // Four bytes a pixel, row by row: the pixel at 360, 288 begins at byte (288 * 720 + 360) * 4 =
  // 830880. It is copied out because a string's bytes need not be aligned for a 32-bit read.
  std::memcpy(&centre, words.data() + (288 * 720 + 360) * 4, 4);
  // The mask drops the lowest byte on both sides, so the colour alone is compared.
  EXPECT_NE(centre & 0xFFFFFF00u, ugRGB2YUV(0xFF0000FFu) & 0xFFFFFF00u);
}

TEST_F(EditorScripts, RefusedRequestersAndTheOnlyLayerDeleted) {
  ASSERT_EQ(editOk(edit("click Layer\n"
                        "click \"Add a layer\"\nanswer cancel\n"
                        "click \"Add a layer\"\nclick \"Colour area\"\nanswer ok\n"
                        "click Source\nclick \"Still image\"\nanswer cancel\n"
                        "click \"Add a layer\"\nclick Text\nanswer ok\n")),
            "");
  nlohmann::json c = exported();
  ASSERT_EQ(c["layers"].size(), 2u);
  EXPECT_EQ(c["layers"][1]["sourceType"], 4);  // the refused still left the colour area
  const nlohmann::json& text = c["layers"][0];
  EXPECT_EQ(text["sourceType"], 5);
  EXPECT_EQ(text["captionFitWidth"], 0);
  // As high as its caption, laid out at half the frame's width.
  Layer* layer = newLayer(testState.composition, kSourceText, nullptr);
  Image* caption = makeTextPicture(layer, 360, 1, 720, nullptr);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(text["keyframes"][0]["width"], 360);
  EXPECT_EQ(text["keyframes"][0]["height"], evenDown(caption->height));
  opFreeImage(caption);
  // The layer was made just to measure its caption and never joined a composition's list, so
  // nothing else would free it.
  freeLayerRecord(layer);

  // Deleting both layers leaves nothing selected; undo brings the last one back.
  ASSERT_EQ(editOk(edit("click Layer\nclick \"Delete the layer\"\nclick \"Delete the layer\"\n")), "");
  EXPECT_EQ(exported()["layers"].size(), 0u);
  ASSERT_EQ(editOk(edit("click Undo\n")), "");
  c = exported();
  ASSERT_EQ(c["layers"].size(), 0u);  // a new session has no history
  // Traced: add gives one layer, delete none, the first undo brings it back, the second takes back
  // the adding, and the redo adds it again, so one layer is saved.
  ASSERT_EQ(editOk(edit("click Layer\nclick \"Add a layer\"\nclick \"Colour area\"\nanswer ok\n"
                        "click \"Delete the layer\"\nclick Undo\nclick Undo\nclick Redo\n")),
            "");
  EXPECT_EQ(exported()["layers"].size(), 1u);
}

TEST_F(EditorScripts, UndoThenRedoOfTenCommandsGivesTheSameComposition) {
  const std::string tenCommands =
      std::string(kTwoLayers) +                             // 1-4: two layers, caption on, text
      "click \"Copy the layer\"\n"                           // 5
      "click \"Screen blend\"\n"                             // 6
      "click \"Hide picture\"\n"                             // 7
      "click \"Move the layer down\"\n"                      // 8
      "click Source\nclick \"Colour area\"\n"               // 9
      "click \"Delete the layer\"\n";                        // 10
  const std::string undos = [] {
    std::string u;
    for (int i = 0; i < 10; ++i) u += "click Undo\n";
    return u;
  }();
  const std::string redos = [] {
    std::string r;
    for (int i = 0; i < 10; ++i) r += "click Redo\n";
    return r;
  }();
  ASSERT_EQ(editOk(edit(tenCommands)), "");
  const nlohmann::json done = exported();
  // After the four edits the order is still, clip. The copy goes in between and becomes current;
  // it is blended, hidden, moved down behind the clip, turned into a colour area and deleted.
  // Still and clip remain, in that order.
  ASSERT_EQ(done["layers"].size(), 2u);
  EXPECT_EQ(done["layers"][0]["captionText"], "Our logo");
  EXPECT_EQ(done["layers"][1]["sourceType"], 1);
  // Removes the composition saved by the run before. Each run has to begin empty, or the ten
  // commands would add to the old layers and ten undos would not lead back to none.
  std::filesystem::remove_all(dir + "/home/programs");
  ASSERT_EQ(editOk(edit(tenCommands + undos)), "");
  EXPECT_EQ(exported()["layers"].size(), 0u);
  std::filesystem::remove_all(dir + "/home/programs");
  ASSERT_EQ(editOk(edit(tenCommands + undos + redos)), "");
  nlohmann::json again = exported();
  // New layers take new ids; everything else comes back as it was.
  for (nlohmann::json* c : {&again, const_cast<nlohmann::json*>(&done)}) {
    // The composition's own id is left out of the comparison for the same reason as the layers'
    // ids: the two results come from separate runs.
    c->erase("compositionId");
    for (nlohmann::json& layer : (*c)["layers"]) layer.erase("layerId");
  }
  EXPECT_EQ(again, done);
}

}  // namespace
