// The edit action's ends: saving on close (and what the user is told when that
// fails), and the recovery file that committed changes keep up to date.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "editor/recovery.h"
#include "entry/save_on_close.h"
#include "format/settings_codec.h"
#include "format/settings_path.h"
#include "gui/elements.h"
#include "gui/headless.h"
#include "host/res.h"
#include "model/layers.h"
#include "montavo3.h"
#include "settings/settings_file.h"
#include "support/composition_fixture.h"
#include "support/gui_fixture.h"
#include "xc/utf.h"

namespace fs = std::filesystem;

namespace {

// Every text drawn on the panel and below it, as one line without spaces (the
// requester wraps its text where it likes).
void collectTexts(const UgPanel* panel, std::string* out) {
  for (const GuiBoxText& t : panel->texts) {
    std::string line;
    utf16ToUtf8(t.text, &line);
    for (char c : line)
      if (c != ' ') *out += c;
  }
  for (const auto& child : panel->children) collectTexts(child.get(), out);
}

std::string squeezed(std::string text) {
  std::erase(text, ' ');
  return text;
}

class EditEnds : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    useFrame(720, 576, 100);
    applyDefaultOptions(&testState.composition);
    fs::create_directories(prefs());
    testState.editor.strings = resLoadStrings("montavo3");
    ASSERT_NE(testState.editor.strings, nullptr);
    // What a requester shows, taken when the script reaches its answer (every step of
    // these scripts answers one).
    guiHeadlessWatch([this](const GuiScriptStep&) {
      std::string texts;
      collectTexts(guiActiveRequest()->root.get(), &texts);
      shown.push_back(texts);
      if (onQuestion) onQuestion();
    });
  }
  void TearDown() override {
    guiHeadlessWatch(nullptr);
    if (fs::exists(prefs() + ".away")) fs::rename(prefs() + ".away", prefs());
    resFreeStrings(testState.editor.strings);
    testState.editor.strings = nullptr;
    resetOperatorState(&testState);
    GuiTest::TearDown();
  }

  static std::string prefs() { return hostSession().kvhome + "/programs/montavo3/prefs"; }
  static std::string settings() { return settingsFilePath(testState.composition); }
  static std::string recovery() { return recoveryFilePath(testState.composition); }
  static void script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(guiRunScriptText(text, &error)) << error;
  }
  // No new file can be made in the prefs folder while it is away.
  static void folderAway() { fs::rename(prefs(), prefs() + ".away"); }
  static void folderBack() { fs::rename(prefs() + ".away", prefs()); }

  std::vector<std::string> shown;  // the texts of each requester answered
  std::function<void()> onQuestion;
};

struct CloseCase {
  const char* name;
  const char* answers;      // script steps
  int questionsUntilBack;   // the folder comes back when this question is asked (0: never)
  int32_t result;
  int questions;
};

TEST_F(EditEnds, AFailedSaveOnCloseAsksToTryAgainOrToLeave) {
  const CloseCase cases[] = {
      {"left without saving", "answer button 2", 0, -1, 1},
      {"tried again once the folder is back", "answer button 1", 1, 0, 1},
      {"tried again in vain, then left", "answer button 1\nanswer button 2", 0, -1, 2},
      {"the question closed", "key Escape", 0, -1, 1},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    freeAllLayers(&testState.composition.layers);
    addLayer(kSourceColour, 2);
    ASSERT_EQ(saveSettings(&testState), 0);
    const std::string before = readFile(settings());
    writeHomeFile(std::string(testState.composition.settingsPath) + ".recovery", "recent work");
    addLayer(kSourceColour, 3);  // the change the close should save

    shown.clear();
    onQuestion = [&] {
      if (static_cast<int>(shown.size()) == c.questionsUntilBack) folderBack();
    };
    folderAway();
    script(c.answers);
    EXPECT_EQ(saveOnClose(&testState), c.result);
    if (fs::exists(prefs() + ".away")) folderBack();
    EXPECT_EQ(guiScriptErrors(), 0);
    EXPECT_EQ(static_cast<int>(shown.size()), c.questions);
    for (const std::string& text : shown) {
      EXPECT_NE(text.find(squeezed(settings())), std::string::npos) << text;
      EXPECT_NE(text.find("Nosuchfileordirectory"), std::string::npos) << text;
      EXPECT_NE(text.find("Tryagain?"), std::string::npos) << text;
    }
    if (c.result == 0) {
      // Saved: the file holds both layers, and the recovery file is no longer needed.
      EXPECT_EQ(readFile(settings()).size(), before.size() + 2436 + 3 * 60);
      EXPECT_FALSE(fs::exists(recovery()));
    } else {
      // Left: the previous file as it was, the recent work still in the recovery file.
      EXPECT_EQ(readFile(settings()), before);
      EXPECT_EQ(readFile(recovery()), "recent work");
    }
    int files = 0;
    for (auto& e : fs::directory_iterator(prefs())) files += e.is_regular_file();
    EXPECT_EQ(files, c.result == 0 ? 1 : 2) << "a temporary file was left behind";
  }
}

TEST_F(EditEnds, ASaveThatWorksAsksNothing) {
  addLayer(kSourceColour, 2);
  writeHomeFile(std::string(testState.composition.settingsPath) + ".recovery", "recent work");
  EXPECT_EQ(saveOnClose(&testState), 0);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(readFile(settings()).size(), 316u + 2436 + 2 * 60);
  EXPECT_FALSE(fs::exists(recovery()));
}

TEST_F(EditEnds, CommittedChangesReachTheRecoveryFileAtMostOnceASecond) {
  addLayer(kSourceColour, 2);
  const int64_t t = 500000;
  noteCommittedChangeAt(&testState, t);  // the first change is written at once
  const std::string first = readFile(recovery());
  EXPECT_EQ(first.size(), 316u + 2436 + 2 * 60);

  addLayer(kSourceColour, 2);
  noteCommittedChangeAt(&testState, t + 400);  // within the second: waits
  EXPECT_EQ(readFile(recovery()), first);
  EXPECT_EQ(flushRecoveryAt(&testState, t + 700), 300);
  EXPECT_EQ(readFile(recovery()), first);
  EXPECT_EQ(flushRecoveryAt(&testState, t + 1000), -1);  // due: written
  EXPECT_EQ(readFile(recovery()).size(), 316u + 2 * (2436 + 2 * 60));
  EXPECT_EQ(flushRecoveryAt(&testState, t + 5000), -1);  // nothing waits

  // A change a second after the last write goes out at once; one just after it waits
  // for the next commit, which is a second later.
  addLayer(kSourceColour, 2);
  noteCommittedChangeAt(&testState, t + 2000);
  EXPECT_EQ(readFile(recovery()).size(), 316u + 3 * (2436 + 2 * 60));
  addLayer(kSourceColour, 2);
  noteCommittedChangeAt(&testState, t + 2100);
  addLayer(kSourceColour, 2);
  noteCommittedChangeAt(&testState, t + 3000);
  EXPECT_EQ(readFile(recovery()).size(), 316u + 5 * (2436 + 2 * 60));

  // The settings file itself is not touched, and the recovery file reads back as the
  // composition, selection included.
  EXPECT_FALSE(fs::exists(settings()));
  Composition read{};
  std::strcpy(read.settingsPath, testState.composition.settingsPath);
  ASSERT_EQ(readSettingsFileFrom(&read, recovery()), 0);
  EXPECT_EQ(lstCount(&read.layers), 5);
  freeAllLayers(&read.layers);
}

struct OfferCase {
  const char* name;
  bool settingsNewer;  // the settings file was written after the recovery file
  bool corrupt;        // the recovery file is not a settings file
  const char* answer;
  int questions;
  int layers;          // after the offer
  int32_t modified;
};

TEST_F(EditEnds, ANewerRecoveryFileIsOfferedOnOpening) {
  const OfferCase cases[] = {
      {"restored", false, false, "answer button 1", 1, 3, 1},
      {"declined", false, false, "answer button 2", 1, 1, 0},
      {"closed", false, false, "key Escape", 1, 1, 0},
      {"older than the settings file", true, false, "", 0, 1, 0},
      {"unreadable", false, true, "answer button 1", 1, 1, 0},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(recovery());
    fs::remove(settings());
    freeAllLayers(&testState.composition.layers);
    addLayer(kSourceColour, 2);
    addLayer(kSourceText, 2);
    addLayer(kSourceColour, 3);
    testState.composition.currentLayer = reinterpret_cast<Layer*>(lstLast(&testState.composition.layers));
    testState.composition.currentKeyframe =
        reinterpret_cast<Keyframe*>(lstFirst(&testState.composition.currentLayer->keyframes));
    if (c.corrupt) writeHomeFile(std::string(testState.composition.settingsPath) + ".recovery", "xx");
    else noteCommittedChangeAt(&testState, 1);
    freeAllLayers(&testState.composition.layers);
    addLayer(kSourceColour, 2);
    ASSERT_EQ(saveSettings(&testState), 0);
    // The two files a second apart, whichever is to be the newer.
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(recovery(), c.settingsNewer ? now - std::chrono::seconds(2) : now);
    fs::last_write_time(settings(), c.settingsNewer ? now : now - std::chrono::seconds(2));

    loadSettings(&testState);
    testState.composition.modified = 0;
    shown.clear();
    script(c.answer);
    offerRecovery(&testState);
    EXPECT_EQ(guiScriptErrors(), 0);
    ASSERT_EQ(static_cast<int>(shown.size()), c.questions);
    if (c.questions) {
      EXPECT_NE(shown[0].find("Restorethecompositionfromit?"), std::string::npos) << shown[0];
    }
    const Composition& comp = testState.composition;
    EXPECT_EQ(lstCount(&comp.layers), c.layers);
    EXPECT_EQ(comp.modified, c.modified);
    if (c.layers == 3) {
      EXPECT_EQ(comp.currentLayer, reinterpret_cast<Layer*>(lstLast(&comp.layers)));
      EXPECT_EQ(lstCount(&comp.currentLayer->keyframes), 3);
    }
    // Whatever the answer, the recovery file stays until the editor closes normally.
    EXPECT_TRUE(fs::exists(recovery()));
  }
}

TEST_F(EditEnds, WithoutARecoveryFileNothingIsAsked) {
  addLayer(kSourceColour, 2);
  ASSERT_EQ(saveSettings(&testState), 0);
  offerRecovery(&testState);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(lstCount(&testState.composition.layers), 1);
  // An effect without a settings file has no recovery file either.
  testState.composition.settingsPath[0] = 0;
  EXPECT_EQ(recoveryFilePath(testState.composition), "");
  noteCommittedChangeAt(&testState, 1);
  offerRecovery(&testState);
  EXPECT_TRUE(shown.empty());
}

}  // namespace
