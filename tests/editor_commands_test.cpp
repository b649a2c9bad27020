// The main panel's, background tab's and layer tab's commands and the option
// requesters, run on the operator's state with the headless GUI answering the
// requesters as a person would.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "caption/text_picture.h"
#include "core/session.h"
#include "editor/commands/commands.h"
#include "editor/loop_state.h"
#include "format/records.h"
#include "format/settings_codec.h"
#include "gui/gui_host.h"
#include "host/res.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "render/outline.h"
#include "requesters/option_requesters.h"
#include "settings/settings_file.h"
#include "support/composition_fixture.h"
#include "support/gui_fixture.h"
#include "support/media_files.h"
#include "support/test_home.h"

namespace {

void script(const std::string& text) {
  std::string error;
  ASSERT_TRUE(guiRunScriptText(text, &error)) << error;
}

// The editor's resources on the headless screen, a 720 x 576 frame and a 50-frame
// effect with a colour background.
class EditorTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    hostSession().format.width = 720;
    hostSession().format.height = 576;
    useFrame(720, 576, 50);
    Composition& c = testState.composition;
    applyDefaultOptions(&c);
    c.backgroundType = kBackgroundColour;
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
    liveAtStart = hostSession().liveImages;
  }

  void TearDown() override {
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
  static int32_t undoSteps() { return lstCount(&testState.undo.undoHistory); }
  static int32_t redoSteps() { return lstCount(&testState.undo.redoHistory); }
  static Layer* layerAt(int32_t index) {
    return asLayer(lstGetNth(&testState.composition.layers, index + 1));
  }

  // A layer of the kind at the end of the list with one key at the frame's centre,
  // its path built; the first one made becomes current.
  static Layer* appendLayer(int32_t sourceType) {
    Composition& c = comp();
    Layer* layer = newLayer(c, sourceType, u"Clip");
    Keyframe* key = newKeyframe(c, layer);
    lstAddTail(&layer->keyframes, &key->link);
    lstAddTail(&c.layers, &layer->link);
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
    UgMessage m{};
    m.kind = kUgMsgGadget;
    m.gadget.element = element;
    m.gadget.event = event;
    m.gadget.value = value;
    return runNavigationCommand(&testState, &loop, m) || runBackgroundCommand(&testState, &loop, m) ||
           runLayerCommand(&testState, &loop, m);
  }

  // Every gadget a distinct handle, as if the whole panel were shown.
  void giveHandles() {
    auto* words = reinterpret_cast<UgElementHandle*>(&testState.editor.gadgets);
    const size_t count = sizeof(EditorGadgets) / sizeof(UgElementHandle);
    for (size_t i = 0; i < count; ++i) words[i] = static_cast<UgElementHandle>(5000 + i);
  }
  MainPanelGadgets& main() { return testState.editor.gadgets.main; }
  TabPageGadgets& page() { return testState.editor.gadgets.page; }

  // The composition as its settings file stores it, selection included.
  std::string stored() {
    const std::string path = testFolder() + "/stored.mo3";
    storeSelectionPositions(&comp());
    EXPECT_EQ(writeSettingsFile(&comp(), path), 0);
    return readFile(path);
  }

  EditorLoop loop{};
  int64_t liveAtStart = 0;
};

// ---------------------------------------------------------------------------
// Option requesters

struct ChoiceCase {
  const char* name;
  int32_t (*ask)(OperatorState*);
  const char* row;  // the label clicked
  int32_t answer;   // its row's number
};

TEST_F(EditorTest, ChoiceRequestersAnswerTheRowSetOnOkAndNothingOtherwise) {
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
    script("click \"" + std::string(c.row) + "\"\nanswer cancel");
    EXPECT_EQ(c.ask(&testState), 0);
    script("click \"" + std::string(c.row) + "\"\nclose");
    EXPECT_EQ(c.ask(&testState), 0);
    EXPECT_EQ(guiScriptStepsLeft(), 0);
  }
}

TEST_F(EditorTest, WithoutALayerOnlyTheCompositionIsOffered) {
  // The move row is disabled: clicking it leaves the composition chosen.
  script("click \"The current layer's motion\"\nanswer ok");
  EXPECT_EQ(askArchiveSaveKind(&testState), 1);
  // Load modes need no question: nothing is shown, no step is used.
  script("answer cancel");
  EXPECT_EQ(askCompositionLoadMode(&testState), 2);
  EXPECT_EQ(askMoveLoadMode(&testState), 1);
  EXPECT_EQ(guiScriptStepsLeft(), 1);
  EXPECT_EQ(askArchiveDeleteKind(&testState), 0);  // the step is still there for the next one
}

TEST_F(EditorTest, ClosingAnEffectLengthQuestionKeepsItsAnswer) {
  script("close");
  EXPECT_EQ(askShorterEffect(&testState), 3);
  script("click \"Cut time off the start\"\nclose");
  EXPECT_EQ(askShorterEffect(&testState), 1);
  script("click \"Add the time at the end\"\nanswer ok");
  EXPECT_EQ(askLongerEffect(&testState), 2);
}

TEST_F(EditorTest, PasteRequestersRememberOnlyConfirmedRows) {
  Layer* layer = appendLayer(kSourceStill);
  RememberedAnswers& a = testState.answers;
  // Cancelled after changes: nothing remembered.
  script("click Shadow\nclick Mask\nanswer cancel");
  EXPECT_EQ(askPasteLook(&testState), 0);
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
  EXPECT_EQ(askPasteLook(&testState), kPasteBorder | kPasteMask | kPasteSoftEdge);

  // A screen blend has no border to paste: confirmed, the border is remembered unwanted.
  layer->screenBlend = 1;
  script("click Border\nanswer ok");
  EXPECT_EQ(askPasteLook(&testState), kPasteMask | kPasteSoftEdge);
  EXPECT_EQ(a.pasteLookBorder, 0);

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
  Layer* colour = appendLayer(kSourceColour);
  script("click Crop\nclick \"Keep aspect\"\nanswer ok");
  EXPECT_EQ(askPasteKeyframe(&testState, colour), kPastePosition | kPasteSize | kPasteRotation);
  EXPECT_EQ(a.pasteKeyCrop, 1);
  EXPECT_EQ(a.pasteKeyAspect, 1);
  Layer* text = appendLayer(kSourceText);
  script("answer ok");
  EXPECT_EQ(askPasteKeyframe(&testState, text),
            kPastePosition | kPasteSize | kPasteKeepAspect | kPasteRotation);
}

TEST_F(EditorTest, SnappingOptionsChangeAtOnceAndCancelPutsThemBack) {
  Composition& c = comp();
  const std::string before = stored();
  const std::string changes =
      "click \"Position grid\"\nclick \"Angle steps\"\ndrag \"Grid width\" 60 0\n"
      "drag \"Size step across\" 37 0\ndrag \"Angle step\" -200 0\n";
  script(changes + "answer cancel");
  editGridOptions(&testState);
  EXPECT_EQ(stored(), before);

  script(changes + "close");
  editGridOptions(&testState);
  EXPECT_EQ(c.gridOn, 1);
  EXPECT_EQ(c.angleSnapOn, 1);
  EXPECT_EQ(c.sizeGridOn, 0);
  EXPECT_GT(c.gridStepX, 10);
  EXPECT_LE(c.gridStepX, 100);
  EXPECT_EQ(c.gridStepY, 10);
  EXPECT_GT(c.sizeStepX, 10);
  EXPECT_EQ(c.sizeStepX % 2, 0);  // the size grid has only even steps
  EXPECT_EQ(c.angleStep, 2);      // the slider's lowest value
  EXPECT_EQ(c.sizeStepY, 10);
  EXPECT_EQ(sizeStepCallback(18), 36);
}

}  // namespace
