// The look, timing, keyframe and extras tabs through the real editor: `mo3 edit` runs
// a headless script on a small project and `mo3 export` shows what it stored.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <nlohmann/json.hpp>
#include <string>

#include "host/ug.h"
#include "support/media_files.h"
#include "support/test_home.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct CommandRun {
  int code;
  std::string out, err;
};

// mo3 with its output in files of the test's folder (tests run in parallel).
CommandRun mo3(const std::string& args) {
  const std::string dir = testFolder();
  const std::string out = dir + "/mo3.stdout", err = dir + "/mo3.stderr";
  const int status = std::system((std::string(MO3_BINARY_PATH) + " " + args + " >" + out + " 2>" + err).c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A 640 x 360 project of 50 frames over two pattern clips, with a still for borders
// and masks in its image pool; a clip layer with three keys and a colour area.
constexpr const char* kProject = R"({
  "home": "home",
  "format": {"width": 640, "height": 360, "pixelAspect": 1000, "fps": 25, "interlaced": false},
  "preview": {"width": 640, "height": 360},
  "scenes": [
    {"id": 4097, "name": "Background", "source": "pattern:checker", "frames": 50},
    {"id": 4098, "name": "Bars", "source": "pattern:bars", "frames": 50}
  ],
  "activeScene": 4097,
  "storyboard": [{"scene": 4097}],
  "effect": {"frames": 50, "storyboard": false, "handle": 1, "startFrame": 0}
})";

constexpr const char* kComposition = R"({
  "backgroundType": 1, "backgroundClipId": 4097, "editMode": 2,
  "layers": [
    {"sourceType": 1, "sourceClipId": 4098,
     "keyframes": [
       {"frame": 0, "x": 100, "y": 100, "width": 160, "height": 90},
       {"frame": 25, "x": 320, "y": 200, "width": 160, "height": 90},
       {"frame": 49, "x": 500, "y": 100, "width": 160, "height": 90}]},
    {"sourceType": 4, "fillColour": {"rgb": "#2060F0C0"}, "borderOn": 1, "borderWidth": 7,
     "shadowOn": 1, "shadowDistance": 33, "softEdge": 9, "showPicture": 0,
     "keyframes": [
       {"frame": 0, "x": 580, "y": 40, "width": 100, "height": 40, "opacity": 100, "angle": 30},
       {"frame": 49, "x": 600, "y": 40, "width": 100, "height": 40}]}
  ]})";

class TabScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testFolder();
    project = dir + "/project.json";
    write(project, kProject);
    write(dir + "/composition.json", kComposition);
    const CommandRun r = mo3("import " + project + " " + dir + "/composition.json");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(makeMedia(dir + "/home/imagepool/tests/still.png", "color=c=orange:s=64x48"));
    ASSERT_TRUE(makeMedia(dir + "/home/imagepool/tests/other.png", "color=c=blue:s=48x48"));
  }

  // Runs the editor on the script and gives the composition it stored.
  json edit(const std::string& script, const std::string& screenshot = "") {
    write(dir + "/script.txt", script);
    const CommandRun r = mo3("edit " + project + " --headless --script " + dir + "/script.txt" +
                      (screenshot.empty() ? "" : " --screenshot " + screenshot));
    EXPECT_EQ(r.code, 0) << r.err;
    const CommandRun e = mo3("export " + project);
    EXPECT_EQ(e.code, 0) << e.err;
    return json::parse(e.out);
  }

  // Replaces the project's composition.
  void import(const std::string& composition) {
    write(dir + "/composition.json", composition);
    const CommandRun r = mo3("import " + project + " " + dir + "/composition.json");
    ASSERT_EQ(r.code, 0) << r.err;
  }

  std::string dir, project;
};

// The keys' frames and x positions of an exported layer.
std::vector<std::pair<int, int>> framesAndXs(const json& layer) {
  std::vector<std::pair<int, int>> keys;
  for (const json& k : layer.at("keyframes")) keys.emplace_back(k.at("frame"), k.at("x"));
  return keys;
}

// A colour as the composition's JSON shows it: the YUVA word of the RGBA colour.
json yuva(uint32_t rgba) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", ugRGB2YUV(rgba));
  return text;
}

// The preview shows the 640 x 360 frame three times enlarged on the 1920 x 1080
// screen. A click on a layer that is not current selects it; a click on a key of the
// current layer's path selects that key.
#define CLICK_CLIP_LAYER "click 300 300\n"    // a layer at 100, 100
#define CLICK_COLOUR_LAYER "click 1740 120\n" // one at 580, 40
#define CLICK_MIDDLE_KEY "click 960 600\n"   // a key at 320, 200

// One gadget of the four tabs, what a person does with it, and a field of the
// composition afterwards.
struct GadgetCase {
  const char* gadget;
  const char* steps;
  const char* field;  // JSON pointer into the exported composition
  json expected;
};

void PrintTo(const GadgetCase& c, std::ostream* os) { *os << c.gadget; }

class Gadgets : public TabScripts, public ::testing::WithParamInterface<GadgetCase> {};

TEST_P(Gadgets, DoWhatTheySay) {
  const GadgetCase& c = GetParam();
  const json exported = edit(c.steps);
  EXPECT_EQ(exported.at(json::json_pointer(c.field)), c.expected) << exported.dump(1);
}

// The look tab, on the clip layer (the current one) unless another is chosen.
const GadgetCase kLook[] = {
    {"borderBox", "click \"Look\"\nclick \"Border\"\n", "/layers/0/borderOn", 1},
    {"borderTypePopup", "click \"Look\"\nclick \"Border\"\nkey ctrl+b\nanswer media tests/still.png\nclick \"Image border\"\n",
     "/layers/0/borderImageName/path", "/imagepool/tests/still.png"},
    {"borderSourceButton", "click \"Look\"\nclick \"Border\"\nanswer colour FF0000FF\nclick \"Choose the border colour\"\n",
     "/layers/0/borderColour", yuva(0xFF0000FF)},
    {"borderWidthSlider", "click \"Look\"\nclick \"Border\"\nkey m\nkey Up x30\n", "/layers/0/borderWidth", 20},
    {"shadowBox", "click \"Look\"\nclick \"Shadow\"\n", "/layers/0/shadowOn", 1},
    {"shadowColourButton", "click \"Look\"\nclick \"Shadow\"\nanswer colour 00FF0080\nclick \"Choose the shadow colour\"\n",
     "/layers/0/shadowColour", yuva(0x00FF0080)},
    {"shadowOpacityBox", "click \"Look\"\nclick \"Shadow\"\nclick \"Shadow follows the layer's opacity\"\n",
     "/layers/0/shadowFollowsOpacity", 0},
    {"shadowDirectionPopup", "click \"Look\"\nclick \"Shadow\"\nkey d\nclick 450 988\n", "/layers/0/shadowDirection", 3},
    {"shadowDistanceSlider", "click \"Look\"\nclick \"Shadow\"\nkey n\nkey Up x95\n", "/layers/0/shadowDistance", 100},
    {"shadowBlurSlider", "click \"Look\"\nclick \"Shadow\"\nkey o\nkey Up x30\n", "/layers/0/shadowBlur", 20},
    {"maskBox", "click \"Look\"\nanswer media tests/still.png\nclick \"Mask\"\n", "/layers/0/maskName/path",
     "/imagepool/tests/still.png"},
    {"maskSourceButton", "click \"Look\"\nanswer media tests/still.png\nclick \"Mask\"\n"
                         "answer media tests/other.png\nclick \"Choose the mask picture\"\n",
     "/layers/0/maskName/path", "/imagepool/tests/other.png"},
    {"softEdgeSlider", "click \"Look\"\nkey p\nkey Up x60\n", "/layers/0/softEdge", 50},
    // Copied from the colour area, pasted onto the clip with everything offered.
    {"copyLookButton", "click \"Look\"\n" CLICK_COLOUR_LAYER "click \"Copy the look\"\n" CLICK_CLIP_LAYER
                       "click \"Paste a look\"\nclick \"OK\"\n",
     "/layers/0/shadowDistance", 33},
    {"pasteLookButton", "click \"Look\"\n" CLICK_COLOUR_LAYER "click \"Copy the look\"\n" CLICK_CLIP_LAYER
                        "click \"Paste a look\"\nclick \"OK\"\n",
     "/layers/0/borderWidth", 7},
};

// The timing tab. The range sliders, stepped with the cursor keys, trim the keys at
// every step; the key-frame slider works on the middle key.
const GadgetCase kTiming[] = {
    {"startFrameSlider", "click \"Timing\"\nkey i\nkey Up x10\n", "/layers/0/keyframes/0/frame", 10},
    {"startFrameSliderPushesEnd", "click \"Timing\"\nkey o\nkey Down x40\nkey i\nkey Up x20\n",
     "/layers/0/endFrame", 21},
    {"endFrameSlider", "click \"Timing\"\nkey o\nkey Down x24\n", "/layers/0/keyframes/1/frame", 25},
    {"movePathButton", "click \"Timing\"\nclick \"Move the whole path\"\nkey Right\nkey Enter\n",
     "/layers/0/keyframes/2/x", 502},  // a whole path moves in steps of two
    {"pathToolsButton", "click \"Timing\"\nclick \"Path tools\"\nclick \"Mirror left to right\"\nclick \"OK\"\n",
     "/layers/0/keyframes/0/x", 540},
    {"pickLayerButton", "click \"Timing\"\nclick \"Copy this motion to another layer\"\n" CLICK_COLOUR_LAYER,
     "/layers/1/keyframes/2/x", 500},
    {"clearPathButton", "click \"Timing\"\nclick \"Clear the path\"\n", "/layers/0/keyframes/0/x", 320},
    {"addKeyButton", "click \"Timing\"\nanswer button 3\nclick \"Add a key\"\n", "/layers/0/keyframes/1/frame", 12},
    {"deleteKeyButton", "click \"Timing\"\nclick \"Delete the key\"\n", "/layers/0/keyframes/0/x", 320},
    {"moveKeyButton", "click \"Timing\"\nclick \"Move the key\"\nkey Right\nkey Enter\n", "/layers/0/keyframes/0/x", 101},
    {"straightBox", "click \"Timing\"\nclick \"Straight line to the next key\"\n", "/layers/0/keyframes/0/segmentType", 2},
    {"keyFrameSlider", "click \"Timing\"\n" CLICK_MIDDLE_KEY "key t\nkey Up x5\n", "/layers/0/keyframes/1/frame", 30},
    {"easeOutPopup", "click \"Timing\"\nkey v\nclick \"Strong\"\n", "/layers/0/keyframes/0/easeOut", 4},
    {"easeInPopup", "click \"Timing\"\n" CLICK_MIDDLE_KEY "key w\nclick \"Soft\"\n", "/layers/0/keyframes/1/easeIn", 2},
};

// The keyframe tab, on the clip layer's first key.
const GadgetCase kKeyframe[] = {
    {"keyMoveButton", "click \"Keyframe\"\nclick \"Move the key on the screen\"\nkey Down\nkey Enter\n",
     "/layers/0/keyframes/0/y", 101},
    {"cropButton", "click \"Keyframe\"\nanswer crop 0 0 320 180\nclick \"Crop the picture\"\n",
     "/layers/0/keyframes/0/cropRight", 319},
    {"keySizeButton", "click \"Keyframe\"\nclick \"Keep the picture's aspect\"\nclick \"Size the key on the screen\"\n"
                      "key Right\nkey Enter\n",
     "/layers/0/keyframes/0/width", 162},
    {"keepAspectBox", "click \"Keyframe\"\nclick \"Keep the picture's aspect\"\n", "/layers/0/keyframes/0/keepAspect", 0},
    {"keyRotateButton", "click \"Keyframe\"\nclick \"Angle\"\nkey Right\nkey Enter\n", "/layers/0/keyframes/0/angle", 1.0},
    {"fullFrameButton", "click \"Keyframe\"\nclick \"Fill the frame\"\n", "/layers/0/keyframes/0/width", 640},
    {"opacitySlider", "click \"Keyframe\"\nkey a\nkey Down x50\n", "/layers/0/keyframes/0/opacity", 127},
    {"copyKeyButton", "click \"Keyframe\"\nclick \"Copy the key\"\n" CLICK_COLOUR_LAYER "click \"Paste a key\"\nclick \"OK\"\n",
     "/layers/1/keyframes/0/width", 160},
    {"pasteKeyButton", "click \"Keyframe\"\nclick \"Copy the key\"\n" CLICK_COLOUR_LAYER "click \"Paste a key\"\nclick \"OK\"\n",
     "/layers/1/keyframes/0/opacity", 255},
    {"angleSlider", "click \"Keyframe\"\nkey d\nkey Up x45\n", "/layers/0/keyframes/0/angle", 45.0},
    {"turnDirectionPopup", "click \"Keyframe\"\nkey v\nclick 671 988\n", "/layers/0/keyframes/0/turnDirection", 2},
    {"extraTurnsSlider", "click \"Keyframe\"\nkey w\nkey Up x3\n", "/layers/0/keyframes/0/extraTurns", 3},
};

// The extras tab.
const GadgetCase kExtras[] = {
    {"optionsButton", "click \"Extras\"\nclick \"Grids and angle steps for dragging\"\nclick \"Position grid\"\nclick \"OK\"\n",
     "/gridOn", 1},
    {"layerNumbersBox", "click \"Extras\"\nkey n\n", "/showLayerNumbers", 0},
    {"allPicturesButton", "click \"Extras\"\nclick \"Show every layer's picture\"\n", "/layers/1/showPicture", 1},
    {"allBoxesButton", "click \"Extras\"\nclick \"Show every layer as a box\"\n", "/layers/0/showPicture", 0},
};

auto gadgetName = [](const auto& param) { return std::string(param.param.gadget); };
INSTANTIATE_TEST_SUITE_P(Look, Gadgets, ::testing::ValuesIn(kLook), gadgetName);
INSTANTIATE_TEST_SUITE_P(Timing, Gadgets, ::testing::ValuesIn(kTiming), gadgetName);
INSTANTIATE_TEST_SUITE_P(Keyframe, Gadgets, ::testing::ValuesIn(kKeyframe), gadgetName);
INSTANTIATE_TEST_SUITE_P(Extras, Gadgets, ::testing::ValuesIn(kExtras), gadgetName);

// The only timed key cannot go (its button is off); the last one can, and the one
// before it then ends the layer.
TEST_F(TabScripts, DeletingTheOnlyAndTheLastTimedKey) {
  import(R"({"editMode": 4, "layers": [
      {"sourceType": 4, "keyframes": [{"frame": 0, "x": 100, "y": 100, "width": 80, "height": 40}]},
      {"sourceType": 4, "keyframes": [{"frame": 0, "x": 580, "y": 40, "width": 80, "height": 40},
                                      {"frame": 20, "x": 400, "y": 200, "width": 80, "height": 40},
                                      {"frame": 49, "x": 500, "y": 250, "width": 80, "height": 40}]}]})");
  // The second layer chosen in the preview, then its last key.
  const json exported = edit("click \"Delete the key\"\n" CLICK_COLOUR_LAYER "click 1500 750\nclick \"Delete the key\"\n");
  EXPECT_EQ(framesAndXs(exported["layers"][0]), (std::vector<std::pair<int, int>>{{0, 100}}));
  EXPECT_EQ(framesAndXs(exported["layers"][1]), (std::vector<std::pair<int, int>>{{0, 580}, {49, 400}}));
  EXPECT_EQ(exported["selectedKey"], 1);  // the key that took the end
}

// Path tools on a 640-pixel frame: mirrored twice left-right the path is as it was; a
// one-node path cannot be reversed.
TEST_F(TabScripts, MirroringTwiceAndReversingOneNode) {
  const std::string mirror = "click \"Path tools\"\nclick \"Mirror left to right\"\nclick \"OK\"\n";
  import(R"({"editMode": 4, "layers": [
      {"sourceType": 4, "keyframes": [{"frame": 0, "x": 100, "y": 100, "width": 80, "height": 40}, {"kind": 2, "x": 250, "y": 60, "width": 80, "height": 40},
                                      {"frame": 49, "x": -640, "y": 100, "width": 80, "height": 40}]},
      {"sourceType": 4, "startFrame": 5, "endFrame": 30, "keyframes": [{"frame": 5, "x": 580, "y": 40, "width": 80, "height": 40}]}]})");
  json exported = edit(mirror);
  EXPECT_EQ(framesAndXs(exported["layers"][0])[0].second, 540);
  EXPECT_EQ(exported["layers"][0]["keyframes"][2]["x"], 1278);  // the area's edge, even
  import(R"({"editMode": 4, "layers": [
      {"sourceType": 4, "keyframes": [{"frame": 0, "x": 100, "y": 100, "width": 80, "height": 40}, {"kind": 2, "x": 250, "y": 60, "width": 80, "height": 40},
                                      {"frame": 49, "x": 600, "y": 100, "width": 80, "height": 40}]},
      {"sourceType": 4, "startFrame": 5, "endFrame": 30, "keyframes": [{"frame": 5, "x": 580, "y": 40, "width": 80, "height": 40}]}]})");
  const json before = edit("");
  exported = edit(mirror + mirror + CLICK_COLOUR_LAYER "click \"Path tools\"\nclick \"Reverse the path and its time span\"\n"
                  "click \"OK\"\n");
  EXPECT_EQ(exported["layers"], before["layers"]);
}

// The start knob dragged past the end pushes it along; the same drag cancelled with
// the right button leaves both as they were.
TEST_F(TabScripts, StartSliderPushesTheEndAndACancelRestoresBoth) {
  const std::string composition = R"({"editMode": 4, "layers": [
      {"sourceType": 4, "startFrame": 0, "endFrame": 10,
       "keyframes": [{"frame": 0, "x": 100, "y": 100, "width": 80, "height": 40}, {"frame": 10, "x": 300, "y": 100, "width": 80, "height": 40}]}]})";
  import(composition);
  json exported = edit("press 264 925\nmove 400 925\nmove 600 925\nrclick 600 925\n");
  EXPECT_EQ(exported["layers"][0]["startFrame"], 0);
  EXPECT_EQ(exported["layers"][0]["endFrame"], 10);
  EXPECT_EQ(exported["layers"][0]["keyframes"][1]["frame"], 10);
  exported = edit("press 264 925\nmove 400 925\nmove 600 925\nrelease 600 925\n");
  const int start = exported["layers"][0]["startFrame"];
  EXPECT_GT(start, 10);
  EXPECT_EQ(exported["layers"][0]["endFrame"], start + 1);
  EXPECT_EQ(framesAndXs(exported["layers"][0]), (std::vector<std::pair<int, int>>{{start, 100}, {start + 1, 300}}));
}

// Screen blend leaves no edge for a border: a pasted look brings the shadow, not the
// border. Paste does nothing until a look or key has been copied.
TEST_F(TabScripts, PastesUnderScreenBlendAndBeforeACopy) {
  import(R"({"editMode": 3, "layers": [
      {"sourceType": 4, "screenBlend": 1, "keyframes": [{"frame": 0, "x": 100, "y": 100, "width": 60, "height": 40}]},
      {"sourceType": 4, "borderOn": 1, "borderWidth": 9, "shadowOn": 1, "shadowDistance": 44,
       "keyframes": [{"frame": 0, "x": 580, "y": 40, "width": 80, "height": 40}]}]})");
  const json exported = edit(
      "click \"Paste a look\"\nclick \"Keyframe\"\nclick \"Paste a key\"\n"
      "click \"Look\"\n" CLICK_COLOUR_LAYER "click \"Copy the look\"\n" CLICK_CLIP_LAYER
      "click \"Paste a look\"\nclick \"OK\"\n");
  const json& blended = exported["layers"][0];
  EXPECT_EQ(blended["borderOn"], 0);
  EXPECT_EQ(blended["borderWidth"], 5);
  EXPECT_EQ(blended["shadowOn"], 1);
  EXPECT_EQ(blended["shadowDistance"], 44);
  EXPECT_EQ(blended["keyframes"][0]["width"], 60);
  EXPECT_EQ(readFile(dir + "/mo3.stderr").find("Paste"), std::string::npos);
}

// The archive button from the editor: a composition saved, loaded to add, to replace
// and to give its motion, a move loaded as a new layer, then both deleted.
TEST_F(TabScripts, ArchivesFromTheEditor) {
  const std::string archives = dir + "/home/programs/montavo3/archives/";
  const std::string load = "click \"Archives\"\nanswer archive load\nclick \"OK\"\n";
  json exported = edit(
      "click \"Extras\"\nclick \"Archives\"\nanswer archive save\nclick \"OK\"\nanswer file pair\n"
      "click \"Archives\"\nanswer archive save\nclick \"The current layer's motion\"\nclick \"OK\"\nanswer file move\n" +
      load + "click \"Add its layers\"\nclick \"OK\"\nanswer file pair\n");
  EXPECT_TRUE(fs::exists(archives + "comp/pair.moc"));
  EXPECT_TRUE(fs::exists(archives + "move/move.mom"));
  ASSERT_EQ(exported["layers"].size(), 4u);
  EXPECT_EQ(framesAndXs(exported["layers"][2]), framesAndXs(exported["layers"][0]));

  exported = edit("click \"Extras\"\n" + load + "click \"OK\"\nanswer file pair\n");
  ASSERT_EQ(exported["layers"].size(), 2u);

  import(R"({"editMode": 6, "layers": [
      {"sourceType": 4, "keyframes": [{"frame": 0, "x": 10, "y": 10, "width": 80, "height": 40}, {"frame": 49, "x": 20, "y": 20, "width": 80, "height": 40}]},
      {"sourceType": 4, "keyframes": [{"frame": 0, "x": 30, "y": 30, "width": 80, "height": 40}, {"frame": 49, "x": 40, "y": 40, "width": 80, "height": 40}]},
      {"sourceType": 4, "keyframes": [{"frame": 0, "x": 50, "y": 50, "width": 80, "height": 40}]}]})");
  exported = edit(load + "click \"Apply its motion to the layers\"\nclick \"OK\"\nanswer file pair\nanswer button 1\n" +
                  "click \"Archives\"\nanswer archive load\nclick \"A motion\"\nclick \"OK\"\nclick \"OK\"\n"
                  "answer file move\n");
  ASSERT_EQ(exported["layers"].size(), 4u);
  EXPECT_EQ(framesAndXs(exported["layers"][0]), (std::vector<std::pair<int, int>>{{0, 100}, {25, 320}, {49, 500}}));
  EXPECT_EQ(framesAndXs(exported["layers"][2]), framesAndXs(exported["layers"][0]));  // reused in turn
  EXPECT_EQ(framesAndXs(exported["layers"][3]), framesAndXs(exported["layers"][0]));  // the move, a new layer

  edit("click \"Extras\"\nclick \"Archives\"\nanswer archive delete\nclick \"OK\"\nanswer file pair\n"
       "click \"Archives\"\nanswer archive delete\nclick \"A motion\"\nclick \"OK\"\nanswer file move\n");
  EXPECT_FALSE(fs::exists(archives + "comp/pair.moc"));
  EXPECT_FALSE(fs::exists(archives + "move/move.mom"));
}

// The look, timing and keyframe tabs with the clip layer current, for the eye.
TEST_F(TabScripts, ScreenshotsOfTheTabs) {
  fs::create_directories("editor-screenshots");
  const std::string shots = fs::absolute("editor-screenshots").string();
  const std::string composition = R"({"editMode": 3, "backgroundType": 1, "backgroundClipId": 4097, "layers": [
      {"sourceType": 1, "sourceClipId": 4098, "borderOn": 1, "borderWidth": 4, "shadowOn": 1,
       "shadowDistance": 12, "softEdge": 6,
       "keyframes": [{"frame": 0, "x": 160, "y": 120, "width": 240, "height": 136, "easeOut": 3},
                     {"kind": 2, "x": 320, "y": 220, "width": 80, "height": 40},
                     {"frame": 30, "x": 480, "y": 160, "width": 200, "height": 112, "angle": 20},
                     {"frame": 49, "x": 500, "y": 280, "width": 160, "height": 90}]},
      {"sourceType": 4, "fillColour": {"rgb": "#2060F0C0"},
       "keyframes": [{"frame": 0, "x": 500, "y": 80, "width": 120, "height": 40}]}]})";
  for (const std::string tab : {"Look", "Timing", "Keyframe"}) {
    SCOPED_TRACE(tab);
    const std::string png = shots + "/tab_" + tab + ".png";
    fs::remove(png);
    import(composition);  // each shot starts on the first key
    edit("click \"" + tab + "\"\nclick 1440 480\nscreenshot " + png + "\n");  // the key at 480, 160
    EXPECT_GT(fs::file_size(png), 10000u);
  }
}

// The example script builds the demo composition in the editor from nothing. What it
// stores is the demo's composition field by field, but for what the editor cannot give:
// an opacity between two percent steps, a height a kept aspect does not allow, the text
// layer that keeps no aspect, and path points, which hold only a place.
TEST(EditorDemoExample, BuildsTheDemoComposition) {
  const std::string dir = testFolder() + "/demo";
  fs::create_directories(dir);
  fs::copy_file(std::string(MO3_SOURCE_DIR) + "/examples/demo/project.json", dir + "/project.json");
  ASSERT_EQ(std::system(("bash " + std::string(MO3_SOURCE_DIR) + "/scripts/demo-media " + dir).c_str()), 0);
  const std::string project = dir + "/project.json";
  CommandRun r = mo3("edit " + project + " --headless --script " + MO3_SOURCE_DIR +
                     "/examples/editor-demo/build-demo.txt");
  ASSERT_EQ(r.code, 0) << r.err;
  r = mo3("export " + project);
  ASSERT_EQ(r.code, 0) << r.err;
  const json built = json::parse(r.out);
  r = mo3("import " + project + " " + MO3_SOURCE_DIR + "/examples/demo/composition.json");
  ASSERT_EQ(r.code, 0) << r.err;
  r = mo3("export " + project);
  ASSERT_EQ(r.code, 0) << r.err;
  json demo = json::parse(r.out);

  // What the editor gives instead: layer, key, field, value.
  struct Instead {
    int layer, key;
    const char* field;
    json value;
  };
  const Instead instead[] = {
      {0, 0, "keepAspect", 0}, {0, 1, "keepAspect", 0}, {0, 2, "keepAspect", 0},
      {2, 1, "height", 314},   {5, 1, "opacity", 79},
  };
  for (const Instead& i : instead) demo["layers"][i.layer]["keyframes"][i.key][i.field] = i.value;

  const std::set<std::string> identities = {"compositionId", "layerId", "selectedLayer", "selectedKey", "editMode"};
  auto expectSame = [](const json& got, const std::string& name, const json& want, const std::string& where) {
    EXPECT_EQ(got.value(name, json()), want) << where << name;
  };
  for (const auto& [name, value] : demo.items()) {
    if (name != "layers" && !identities.count(name)) expectSame(built, name, value, "");
  }
  ASSERT_EQ(built["layers"].size(), demo["layers"].size());
  for (size_t l = 0; l < demo["layers"].size(); ++l) {
    const json& want = demo["layers"][l];
    const json& got = built["layers"][l];
    const std::string where = "layer " + std::to_string(l) + " ";
    for (const auto& [name, value] : want.items()) {
      if (name != "keyframes" && !identities.count(name)) expectSame(got, name, value, where);
    }
    ASSERT_EQ(got["keyframes"].size(), want["keyframes"].size()) << "layer " << l;
    for (size_t k = 0; k < want["keyframes"].size(); ++k) {
      const json& wantKey = want["keyframes"][k];
      const bool pathPoint = wantKey["kind"] == 2;
      for (const auto& [name, value] : wantKey.items()) {
        if (!pathPoint || name == "kind" || name == "x" || name == "y")
          expectSame(got["keyframes"][k], name, value, where + "key " + std::to_string(k) + " ");
      }
    }
  }
}

}  // namespace
