// Scripts for the headless GUI: what a script line may say, steps acting on gadgets
// by their label or help text, failed steps counted, and mo3 gui-sample driven by a
// script from the command line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "gui/elements.h"
#include "gui/gadget_input.h"
#include "gui/script.h"
#include "support/gui_fixture.h"

namespace {

// Checks GUI scripts at three depths: the parser alone, steps played against live gadgets, and a
// child process given a script file. The parser turns text into steps or into an error with a line
// number. Played steps become input whose messages the test takes from the queue; a step that
// finds no gadget raises the error count while the rest go on. The child process turns failed
// steps into exit code 1.
TEST(ScriptParsing, RefusesWhatIsNoStepAndNamesTheLine) {
  struct Case {
    const char* text;
    const char* error;  // empty: parses
  } cases[] = {
      {"# only a comment\n\nclick \"OK\"  # and a remark\nkey ctrl+s x3\n", ""},
      {"click 10 20\ndrag \"Size\" 40 0 5\nanswer style FFFFFFFF 000000FF on\n", ""},
      {"click\n", "line 1: wrong number of words for click"},
      {"key Enter\nfly away\n", "line 2: unknown step \"fly\""},
      {"type \"unclosed\n", "line 1: unclosed quote"},
      {"close now\n", "line 1: wrong number of words for close"},
  };
  for (const Case& c : cases) {
    std::vector<GuiScriptStep> steps;
    std::string error;
    // An empty expected error stands for success, so one field decides both the return value and
    // the message.
    EXPECT_EQ(guiParseScript(c.text, &steps, &error), *c.error == 0) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::vector<GuiScriptStep> steps;
  std::string error;
  // The script itself reads click "Say \"hi\"": a backslash keeps a quote inside the word instead
  // of ending it.
  ASSERT_TRUE(guiParseScript("click \"Say \\\"hi\\\"\"\nkey shift+Tab\n", &steps, &error));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].args[0], "Say \"hi\"");
  EXPECT_EQ(steps[1].line, 2);
}

class Scripts : public GuiTest {
 protected:
  // ASSERT_TRUE leaves just this helper, not the test that called it, so a refused script is
  // reported while the test carries on.
  void run(const std::string& text) {
    std::string error;
    ASSERT_TRUE(guiRunScriptText(text, &error)) << error;
  }
};

TEST_F(Scripts, StepsFindGadgetsByLabelTextOrHelp) {
  UgPanel* panel = ugCreatePanel(screen, 100, 100, 900, 300, kUgPanelOverlay, kUgPanelOverlay2);
  ResStringTable* strings = resLoadStrings("montavo3");
  UgGadExt* ext = ugAllocGadExt();
  ext->label = u"Soft edge";
  const UgElementHandle slider = ugAddSlider(panel, 200, 20, 500, 30, 0, 50, 10, u"%ld", nullptr, kUgSliderValueText, ext);
  const UgElementHandle add = ugAddImageButton(panel, 20, 80, 40, 30, ugGetGuiResource(2), 0, nullptr);
  ugChangeElement(panel, add, kUgAttrHelpTable, reinterpret_cast<intptr_t>(strings), 0);
  ugChangeElement(panel, add, kUgAttrHelpNumber, 100, 0);  // "Add a layer"
  const UgElementHandle go = ugAddTextButton(panel, 80, 80, 100, 30, u"Go", 0, nullptr);
  ugFreeGadExt(ext);
  resFreeStrings(strings);

  // After the drag the slider has the keyboard; the click on Go takes it away again.
  run("drag \"Soft edge\" 120 0 3\nclick \"add a layer\"\nclick Go\nexpect Go\nexpect Nothing\nclick Nothing\nkey Right x3\nnudge 5 0");
  std::vector<UgMessage> m;
  UgMessage msg;
  // The script has no close step, so the loop ends on the close sent once input runs out.
  // m.empty() is tested before m.back(), which needs an element.
  while (guiScriptStepsLeft() > 0 || m.empty() || m.back().kind != kUgMsgClose) {
    ASSERT_EQ(ugMsgQReceive(&msg, kUgWaitForever), kUgMessageSize);
    if (msg.kind != kUgMsgPointerMoved) m.push_back(msg);
    // A cap, so that a run without a close cannot loop forever.
    if (m.size() > 40) break;
  }
  ASSERT_GE(m.size(), 8u);
  EXPECT_EQ(m[0].gadget.element, slider);
  EXPECT_EQ(m[0].gadget.event, kUgEventPressed);
  size_t i = 1;
  while (i < m.size() && m[i].kind == kUgMsgGadget && m[i].gadget.event == kUgEventChanged) ++i;
  ASSERT_LT(i + 6, m.size());
  EXPECT_EQ(m[i].gadget.event, kUgEventReleased);
  EXPECT_GT(m[i].gadget.value, 10);
  EXPECT_EQ(m[i + 1].gadget.element, add);
  // Neither expect step sends a message, nor does the failed click, so the keys follow directly:
  // presses at i + 3 to i + 5, the release at i + 6.
  EXPECT_EQ(m[i + 2].gadget.element, go);
  // Three presses at once and their release.
  EXPECT_EQ(m[i + 3].key.code, kUgKeyRight);
  EXPECT_EQ(m[i + 5].key.code, kUgKeyRight);
  EXPECT_EQ(uint32_t{m[i + 6].key.qualifier}, kUgQualifierKeyUp);  // a copy: the field is unaligned
  EXPECT_EQ(guiScriptErrors(), 2);  // "Nothing" twice
  EXPECT_NE(hostSession().lastLogText.find("no more input"), std::string::npos);
}

TEST_F(Scripts, FileScriptsAreReadWholeOrRefused) {
  std::string error;
  EXPECT_FALSE(guiRunScriptFile(hostSession().kvhome + "/none.txt", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(hostSession().kvhome + "/bad.txt") << "click 1 2\njump\n";
  EXPECT_FALSE(guiRunScriptFile(hostSession().kvhome + "/bad.txt", &error));
  EXPECT_NE(error.find("bad.txt: line 2"), std::string::npos);
  EXPECT_EQ(guiScriptStepsLeft(), 0);  // nothing of a bad script is queued
}

// mo3 gui-sample from the command line, headless: its exit code and its output.
int mo3(const std::string& args, std::string* out) {
  const std::string file = hostSession().kvhome + "/out.txt";
  const std::string command = std::string(MO3_BINARY_PATH) + " " + args + " >" + file + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  *out = s.str();
  // std::system() gives a wait status, not an exit code. -1 stands for a child that did not exit
  // normally and cannot be mistaken for a code from 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Scripts, GuiSampleRunsAScriptAndWritesAScreenshot) {
  const std::string dir = hostSession().kvhome;
  std::ofstream(dir + "/sample.txt") << "click One\nclick \"Fit\"\nclick Tile\nclick \"Text\u2026\"\nanswer button 3\n"
                                        "screenshot " << dir << "/middle.png\nclose\n";
  std::string out;
  ASSERT_EQ(mo3("gui-sample --headless --script " + dir + "/sample.txt --screenshot " + dir + "/end.png", &out), 0) << out;
  EXPECT_NE(out.find("gadget choice 1 event 2 value 1"), std::string::npos) << out;
  EXPECT_NE(out.find("gadget fit event 2 value 2"), std::string::npos) << out;
  EXPECT_NE(out.find("text requester: 0, answer 3"), std::string::npos) << out;
  for (const char* png : {"/middle.png", "/end.png"}) {
    std::ifstream in(dir + png, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the header chunk's length and type, so the width
    // sits at bytes 16 to 19 and the height at 20 to 23, high byte first: 1920 is 00 00 07 80.
    // Zeroed beforehand, the array fails the checks if the file is missing.
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    EXPECT_EQ(h[1], 'P');
    EXPECT_EQ(h[16] << 24 | h[17] << 16 | h[18] << 8 | h[19], 1920);  // headless: 1920 x 1080
    EXPECT_EQ(h[20] << 24 | h[21] << 16 | h[22] << 8 | h[23], 1080);
  }
  std::ofstream(dir + "/failing.txt") << "click \"No such gadget\"\n";
  EXPECT_EQ(mo3("gui-sample --headless --script " + dir + "/failing.txt", &out), 1);
  EXPECT_NE(out.find("1 script steps failed"), std::string::npos) << out;
}

}  // namespace
