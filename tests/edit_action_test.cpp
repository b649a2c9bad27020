// The edit action's ends: saving on close (and what the user is told when that
// fails), and the recovery file that committed changes keep up to date, also when
// mo3 edit is killed halfway through a script.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "editor/recovery.h"
#include "entry/actions.h"
#include "entry/save_on_close.h"
#include "format/settings_codec.h"
#include "format/settings_path.h"
#include "gui/elements.h"
#include "gui/headless.h"
#include "gui/screen_layout.h"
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

ino_t inode(const std::string& path) {
  struct stat s {};
  return stat(path.c_str(), &s) == 0 ? s.st_ino : 0;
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
    testState.composition.currentLayer = nullptr;  // the freed layers' selection
    testState.composition.currentKeyframe = nullptr;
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

// The edit action through the editor's loop: the script closes the editor, and the
// prefs folder goes away just before, so that the save on close fails.
class EditAction : public EditEnds {
 protected:
  void SetUp() override {
    EditEnds::SetUp();
    HostSession& s = hostSession();
    s.format.width = 720;
    s.format.height = 576;
    s.scenes = {{0x1001, "One", "pattern:bars", 100}};
    s.activeScene = 0x1001;
    s.currentScreen = 42;
    s.currentScreenMode = 3;
    resFreeStrings(testState.editor.strings);  // openEditor loads its own
    testState.editor.strings = nullptr;
    std::memset(&context, 0, sizeof context);
    context.action = kActionEdit;
    context.lengthFields = 200;
    context.operatorHandle = 5;
    context.sceneField = 1;
  }
  OperatorContext context;
};

struct FailedCloseCase {
  const char* name;
  const char* answer;
  int32_t result;
};

TEST_F(EditAction, ASaveThatFailsOnCloseIsReportedAndLeavingWithoutSavingFails) {
  const FailedCloseCase cases[] = {
      {"left without saving", "answer button 2", -1},
      {"tried again once the folder is back", "answer button 1", 0},
  };
  for (const FailedCloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    useFrame(720, 576, 100);
    applyDefaultOptions(&testState.composition);
    addLayer(kSourceColour, 2);
    ASSERT_EQ(saveSettings(&testState), 0);
    const std::string before = readFile(settings());
    const ino_t file = inode(settings());
    resetOperatorState(&testState);
    hostSession().keepRenderedResultCalls = 0;

    shown.clear();
    onQuestion = [&] {
      if (shown.size() == 1) folderAway();  // the close step: just before saving
      else if (c.result == 0) folderBack();
    };
    script(std::string("close\n") + c.answer);
    EXPECT_EQ(editAction(&testState, &context), c.result);
    if (fs::exists(prefs() + ".away")) folderBack();
    EXPECT_EQ(guiScriptErrors(), 0);
    ASSERT_EQ(shown.size(), 2u);  // the editor's screen at the close, then the question
    EXPECT_NE(shown[1].find("couldnotbesavedto"), std::string::npos) << shown[1];
    // Saved, the file is a new one (the same bytes: nothing was changed); left, it is
    // the old one untouched.
    const std::string path = prefs() + "/00001001_gl.mo3";
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(inode(path) != file, c.result == 0);
    EXPECT_EQ(hostSession().currentScreen, 42);  // the host's screen back either way
    EXPECT_EQ(hostSession().currentScreenMode, 3);
    EXPECT_EQ(hostSession().keepRenderedResultCalls, 1);  // nothing was changed
    EXPECT_EQ(testState.module.editorOpen, 0);
    EXPECT_EQ(testState.editor.queue, nullptr);  // torn down
  }
}

// The window the editor is shown in is resized while the editor waits: the editor
// then shows what it shows when it opens on a screen of that size.
TEST_F(EditAction, TheEditorFollowsANewScreenSize) {
  useFrame(720, 576, 100);
  applyDefaultOptions(&testState.composition);
  testState.composition.editMode = 3;
  addLayer(kSourceColour, 2);
  ASSERT_EQ(saveSettings(&testState), 0);
  resetOperatorState(&testState);

  // The screen as the editor shows it at the script's "shown" screenshot.
  std::vector<uint32_t> shownScreen;
  guiHeadlessWatch([&](const GuiScriptStep& step) {
    if (step.command != "screenshot") return;
    if (step.args[0].ends_with("resize.png")) guiResizeScreen(960, 540);
    if (step.args[0].ends_with("shown.png"))
      shownScreen.assign(ugGetVGAScreenAddress(), ugGetVGAScreenAddress() + 960 * 540);
  });
  const std::string shot = "screenshot " + testFolder();
  guiResizeScreen(960, 540);
  script(shot + "/shown.png\nclose");
  ASSERT_EQ(editAction(&testState, &context), 0);
  const std::vector<uint32_t> opened = shownScreen;

  guiResizeScreen(1280, 720);
  script(shot + "/resize.png\n" + shot + "/shown.png\nclose");
  ASSERT_EQ(editAction(&testState, &context), 0);
  EXPECT_EQ(guiScriptErrors(), 0);
  ASSERT_EQ(shownScreen.size(), opened.size());
  size_t differ = 0;
  for (size_t i = 0; i < opened.size(); ++i) differ += shownScreen[i] != opened[i];
  EXPECT_EQ(differ, 0u) << "of " << opened.size() << " pixels";
}

// mo3 edit killed while a script is under way: the change made before the kill is
// in the recovery file, and the next opening restores it when asked to.
class EditKilled : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = freshTestHome();
    project = dir + "/project.json";
    // The preview fills the 1920 x 1080 headless screen one to one: the current key's
    // move handle is at its position.
    std::ofstream(project) << R"({"home": "home", "format": {"width": 1920, "height": 1080},
      "scenes": [{"id": 4097, "name": "Bars", "source": "pattern:bars", "frames": 100}],
      "activeScene": 4097, "effect": {"frames": 100}})";
    std::ofstream(dir + "/comp.json") << R"({"backgroundType": 4, "selectedLayer": 0, "selectedKey": 0,
      "layers": [{"sourceType": 4, "keyframes": [{"x": 400, "y": 300, "width": 200, "height": 100}]}]})";
    settings = dir + "/home/programs/montavo3/prefs/00001001_gl.mo3";
    recovery = settings + kRecoverySuffix;
  }
  // mo3 with its output in files of the test's folder; its exit code.
  int mo3(const std::string& args) const {
    const std::string command = std::string(MO3_BINARY_PATH) + " " + args + " >" + dir + "/out 2>" + dir + "/err";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The key's x as the settings file holds it.
  int keyX() const {
    if (mo3("export " + project) != 0) return -1;
    return nlohmann::json::parse(readFile(dir + "/out"))["layers"][0]["keyframes"][0]["x"].get<int>();
  }
  std::string dir, project, settings, recovery;
};

TEST_F(EditKilled, TheNextOpeningOffersWhatWasDoneBeforeTheKill) {
  ASSERT_EQ(mo3("import " + project + " " + dir + "/comp.json"), 0);
  ASSERT_EQ(keyX(), 400);
  const std::string saved = readFile(settings);
  // A change (the key moved 20 to the right), then enough screenshots to keep the
  // editor busy until it is killed.
  std::string steps = "press 400 300\nrelease\nnudge 20 10\nkey Enter\n";
  for (int i = 0; i < 400; ++i) steps += "screenshot " + dir + "/busy.png\n";
  std::ofstream(dir + "/change.txt") << steps;

  const pid_t child = fork();
  if (child == 0) {
    const std::string script = dir + "/change.txt";
    execl(MO3_BINARY_PATH, "mo3", "edit", "--headless", "--script", script.c_str(), project.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  // The recovery file is replaced as a whole, so once it is there it is complete.
  int status = 0;
  bool ended = false;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(recovery) && !(ended = waitpid(child, &status, WNOHANG) == child) &&
         std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  ASSERT_TRUE(WIFSIGNALED(status)) << "mo3 edit ended before it was killed";
  ASSERT_TRUE(fs::exists(recovery));
  EXPECT_EQ(readFile(settings), saved);  // the settings file is written only on close
  const std::string work = readFile(recovery);

  struct Row {
    const char* name;
    const char* answer;
    bool restored;
  };
  for (const Row& r : {Row{"declined", "answer button 2", false}, Row{"restored", "answer button 1", true}}) {
    SCOPED_TRACE(r.name);
    std::ofstream(recovery, std::ios::binary) << work;
    fs::last_write_time(recovery, fs::last_write_time(settings) + std::chrono::seconds(2));
    std::ofstream(dir + "/open.txt") << r.answer << "\nclose\n";
    ASSERT_EQ(mo3("edit --headless --script " + dir + "/open.txt " + project), 0) << readFile(dir + "/err");
    EXPECT_EQ(readFile(dir + "/err").find("no answer"), std::string::npos) << readFile(dir + "/err");
    EXPECT_EQ(keyX(), r.restored ? 420 : 400);
    EXPECT_FALSE(fs::exists(recovery));  // a normal close removes it
  }
}

}  // namespace
