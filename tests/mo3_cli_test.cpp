// The mo3 command line, run as a program: info, export and import round trips,
// delete, and one clear line with exit 2 for every bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/session.h"
#include "support/test_home.h"

namespace fs = std::filesystem;

namespace {

// Runs the mo3 program through the shell and checks its exit code, its output and the settings
// files it leaves. The fixture writes a good project but no settings file, so a test that needs
// one imports a composition first. Stdout and stderr are kept apart, because export's JSON is fed
// back into import while messages are counted by line. Exit code 2 stands for bad input or a wrong
// command line, 1 for a module, display or editor that cannot be had.
struct CommandRun {
  int code;
  std::string out;
  std::string err;
};

// Runs mo3 with its output in files of the test's own folder (tests run in parallel),
// after `environment` (an `env` command line) when one is given.
CommandRun mo3(const std::string& args, const std::string& environment = "") {
  // A free function cannot see the fixture's `dir`, so the folder is taken from the host session.
  const std::string dir = hostSession().kvhome;
  const std::string out = dir + "/mo3.stdout", err = dir + "/mo3.stderr";
  // The environment text comes right before the program, so an `env -u NAME` there starts mo3
  // without that variable. When it is empty, the shell ignores the leading space.
  const std::string command = environment + " " + MO3_BINARY_PATH + " " + args + " >" + out + " 2>" + err;
  const int status = std::system(command.c_str());
  // -1 means that the command did not exit normally; no test expects it.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

void write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << text;
}

class Mo3Command : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = freshTestHome();
    project = dir + "/project.json";
    write(project, R"({"home": "home",
      "format": {"width": 720, "height": 576, "pixelAspect": 1067, "fps": 25},
      "scenes": [{"id": 4097, "name": "Beach", "source": "pattern:bars", "frames": 250}],
      "activeScene": 4097, "effect": {"frames": 100}})");
    // The name is the active scene's id in hexadecimal, 4097 being 0x1001. Nothing has made this
    // file yet.
    settings = dir + "/home/programs/montavo3/prefs/00001001_gl.mo3";
  }
  std::string dir, project, settings;
};

TEST_F(Mo3Command, InfoPrintsTheTagList) {
  const CommandRun r = mo3("info");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("0x4F504500  0x00401028"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("OperatorAction"), std::string::npos);
  EXPECT_EQ(r.out.find("differs"), std::string::npos);
}

TEST_F(Mo3Command, VersionAndMissingPiecesAnswerOneLine) {
  const CommandRun version = mo3("--version");
  ASSERT_EQ(version.code, 0) << version.err;
  EXPECT_EQ(version.out.rfind("mo3 ", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("settings format"), std::string::npos) << version.out;  // the module's revision
  // The path in brackets shows which module the revision was read from, here the default one, as
  // no --module is given.
  EXPECT_NE(version.out.find(std::string("(") + MO3_MODULE_PATH + ")"), std::string::npos) << version.out;

  struct Case {
    const char* what;
    std::string args;
    std::string environment;
    int code;
    std::string expected;  // in the message
    int lines;             // of stderr
  };
  // Removes the variables through which a display would be found, so these cases give the same
  // answer on a desktop and on a build machine.
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
  const Case cases[] = {
      {"no command", "", "", 2, "mo3: no command given: the commands are info, export", 1},  // and where help is
      {"version of a module that is not there", "--module " + dir + "/none.so --version", "", 1, dir + "/none.so", 1},
      {"info with a module that is not there", "--module " + dir + "/none.so info", "", 1, dir + "/none.so", 1},
      {"edit without a display", "edit " + project, noDisplay, 1, "without a display, run with --headless", 1},
      {"gui sample without a display", "gui-sample", noDisplay, 1, "without a display, run with --headless", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandRun r = mo3(c.args, c.environment);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    // Counts newlines, so a second line of explanation fails the case even when the expected text
    // is there.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.lines) << r.err;
  }
}

TEST_F(Mo3Command, ImportThenExportThenImportIsByteIdentical) {
  write(dir + "/comp.json", R"({
    "gridOn": 1, "backgroundType": 4, "backgroundColour": {"rgb": "#FF0000FF"},
    "selectedLayer": 1, "selectedKey": 1,
    "layers": [
      {"sourceType": 1, "sourceClipId": 4097, "captionOn": 1,
       "keyframes": [{"x": 100, "y": 100, "width": 240, "height": 192}]},
      {"sourceType": 2, "imageName": {"path": "/imagepool/stills/logo.png"},
       "keyframes": [{"x": 10, "y": 20, "width": 100, "height": 50, "frame": 0},
                     {"x": 600, "y": 400, "width": 100, "height": 50, "frame": 99, "angle": 45.5}]}
    ]})");
  CommandRun r = mo3("import " + project + " " + dir + "/comp.json");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string first = readFile(settings);
  // The size follows from the contents: 316 bytes, 2436 for each of the two layers and 60 for each
  // of the three keyframes, 5368 in all.
  EXPECT_EQ(first.size(), 316u + 2 * 2436u + 3 * 60u);

  r = mo3("export " + project);
  ASSERT_EQ(r.code, 0) << r.err;
  // The composition gives no caption text; "Beach" is the name of scene 4097, which the first
  // layer uses as its source clip.
  EXPECT_NE(r.out.find("\"captionText\": \"Beach\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"path\": \"/imagepool/stills/logo.png\""), std::string::npos);
  EXPECT_NE(r.out.find("\"captionStyle\": \"default\""), std::string::npos);
  // The colour given as #FF0000FF is exported in another notation, so the exported JSON differs
  // from the first one. What must agree is the settings file made from either.
  EXPECT_NE(r.out.find("\"backgroundColour\": \"0x525AF0FF\""), std::string::npos);
  write(dir + "/exported.json", r.out);
  EXPECT_EQ(readFile(settings), first);  // export changes nothing on disk

  // Without the old file, the second import can take its bytes from nowhere but the exported JSON.
  fs::remove(settings);
  r = mo3("import " + project + " " + dir + "/exported.json");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(readFile(settings), first);
}

TEST_F(Mo3Command, ExportWithoutAFileShowsTheDefaults) {
  const CommandRun r = mo3("export " + project);
  ASSERT_EQ(r.code, 0) << r.err;
  // The default background is the project's active scene.
  EXPECT_NE(r.out.find("\"backgroundClipId\": 4097"), std::string::npos);
  EXPECT_NE(r.out.find("\"layers\": []"), std::string::npos);
  EXPECT_FALSE(fs::exists(settings));
}

TEST_F(Mo3Command, DeleteRemovesTheStoryboardEffectsFile) {
  // No "home" is given here, yet the file is looked for below `dir`/home: that folder beside the
  // project is the default.
  write(dir + "/sb.json", R"({"format": {"width": 720, "height": 576},
      "effect": {"frames": 100, "storyboard": true, "handle": 3}})");
  write(dir + "/one.json", R"({"layers": []})");
  ASSERT_EQ(mo3("import " + dir + "/sb.json " + dir + "/one.json").code, 0);
  // Counting instead of asking for one name also shows a second file written by mistake.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir + "/home/programs/montavo3/prefs")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  ASSERT_EQ(mo3("delete " + dir + "/sb.json").code, 0);
  // The loop adds to the count, so it has to start again from 0. The folder itself must outlive
  // the delete, or directory_iterator throws.
  files = 0;
  for (auto& e : fs::directory_iterator(dir + "/home/programs/montavo3/prefs")) files += e.is_regular_file();
  EXPECT_EQ(files, 0);
}

TEST_F(Mo3Command, EditRefusesAOneFrameEffectWithAMessageTheScriptAnswers) {
  write(dir + "/one.json", R"({"format": {"width": 320, "height": 180}, "effect": {"frames": 1}})");
  // The refusal comes as a message that waits for a button; in a headless run the script has to
  // press it.
  write(dir + "/answer.txt", "answer button 1\n");
  const CommandRun r = mo3("edit --headless --script " + dir + "/answer.txt " + dir + "/one.json");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot open the editor"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("script steps failed"), std::string::npos) << r.err;  // the answer was used
  EXPECT_EQ(r.err.find("has no answer"), std::string::npos) << r.err;
  // The project has no scene, so a settings file would carry the id 0 in its name. A refused edit
  // must not create it.
  EXPECT_FALSE(fs::exists(dir + "/home/programs/montavo3/prefs/00000000_gl.mo3"));
  // A project that cannot be read is bad input and gives 2, unlike the refusal above, which gives
  // 1.
  EXPECT_EQ(mo3("edit --headless " + dir + "/nowhere.json").code, 2);
}

TEST_F(Mo3Command, BadInputAnswersOneLineNamingFileAndFieldWithExit2) {
  struct Case {
    const char* what;
    // "-" stands for a project path where no file exists.
    std::string projectText;  // empty: the good project
    std::string composition;
    std::string expected;     // in the message
  };
  // The project cases leave the composition empty and the composition cases leave the project
  // empty, so that one file is at fault in each. Values lie just outside their rule where there is
  // a limit: 40000 is above the 32767 of a signed 16-bit number, and a font name of 60 characters
  // is above 50.
  const Case cases[] = {
      {"missing project", "-", "", "cannot be read"},
      {"malformed project", "{\"format\": ", "", "not valid JSON"},
      {"unknown project field", R"({"format": {"width": 720, "height": 576}, "effect": {"frames": 10}, "colour": 1})",
       "", "colour: unknown field"},
      {"wrong type in project", R"({"format": {"width": "wide", "height": 576}, "effect": {"frames": 10}})",
       "", "format.width: must be a whole number"},
      {"layer without type", "", R"({"layers": [{"keyframes": [{"x": 1, "y": 1, "width": 2, "height": 2}]}]})",
       "layers[0].sourceType: missing"},
      {"out of range", "", R"({"layers": [{"sourceType": 9, "keyframes": []}]})",
       "layers[0].sourceType: out of range"},
      {"key without size", "", R"({"layers": [{"sourceType": 4, "keyframes": [{"x": 1, "y": 1}]}]})",
       "layers[0].keyframes[0].width: missing"},
      {"16-bit overflow", "", R"({"gridStepX": 40000})", "gridStepX: out of range"},
      {"bad colour", "", R"({"backgroundColour": "red"})", "backgroundColour: must be"},
      {"unknown layer field", "", R"({"layers": [{"sourceType": 4, "glow": 1, "keyframes": [{"x": 1, "y": 1, "width": 2, "height": 2}]}]})",
       "layers[0].glow: unknown field"},
      {"text too long", "", R"({"layers": [{"sourceType": 5, "captionFont": ")" + std::string(60, 'f') + R"(", "keyframes": [{"x": 1, "y": 1, "width": 2, "height": 2}]}]})",
       "layers[0].captionFont: longer than 50"},
      {"no layers list", "", R"({"layers": 3})", "layers: must be a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string projectPath = project;
    if (c.projectText == "-") projectPath = dir + "/nowhere.json";
    else if (!c.projectText.empty()) write(projectPath = dir + "/bad-project.json", c.projectText);
    std::string compPath = dir + "/bad-comp.json";
    // Project cases still need a composition file on the command line; they get an empty object.
    write(compPath, c.composition.empty() ? "{}" : c.composition);
    const CommandRun r = mo3("import " + projectPath + " " + compPath);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The message must name the file at fault: the project when the case brings no composition,
    // otherwise the composition.
    const std::string named = c.composition.empty() ? projectPath : compPath;
    EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
    // The setup never creates this folder, so its mere existence means that an import wrote
    // something. The cases share `dir`, so one wrong write also fails the cases after it.
    EXPECT_FALSE(fs::exists(dir + "/home/programs")) << "nothing may be written";
  }
}

}  // namespace
