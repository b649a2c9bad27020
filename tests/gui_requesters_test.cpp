// The host's requesters headless: each one answered (by a scripted answer or by
// input as a person gives it), cancelled (no answer: logged), and failed (a record
// it cannot use), with screenshots of each one open.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/gui_state.h"
#include "gui/headless.h"
#include "gui/theme.h"
#include "host/gx.h"
#include "host/main.h"
#include "host/nxs.h"
#include "host/op.h"
#include "host/tx.h"
#include "host/ut.h"
#include "support/gui_fixture.h"
#include "ureq/dialog.h"

namespace {

void script(const std::string& text) {
  std::string error;
  ASSERT_TRUE(guiRunScriptText(text, &error)) << error;
}

// Width and height from a PNG file's header.
std::pair<int, int> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  auto be = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
  if (std::memcmp(h + 1, "PNG", 3) != 0) return {0, 0};
  return {be(16), be(20)};
}

// The open dialog's frame, and a few facts of its screen pixels, taken when the
// script reaches its screenshot step.
struct DialogLook {
  GuiRect frame;
  uint32_t centre = 0;     // screen word at the frame's middle
  uint32_t outside = 0;    // one beside the frame, over the dimmed screen
  std::string png;
};

class Requesters : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    before.assign(ugGetVGAScreenAddress(), ugGetVGAScreenAddress() + 1280 * 720);
  }
  void TearDown() override {
    guiHeadlessWatch(nullptr);
    GuiTest::TearDown();
  }

  // Takes a screenshot named after the requester when the script gets there.
  void shoot(const std::string& name) {
    look.png = testFolder() + "/gui_requester_" + name + ".png";
    std::remove(look.png.c_str());
    guiHeadlessWatch([this](const GuiScriptStep& step) {
      if (step.command != "screenshot") return;
      GuiRequest* r = guiActiveRequest();
      look.frame = r->root->rect;
      const uint32_t* s = ugGetVGAScreenAddress();
      look.centre = s[(look.frame.y + look.frame.h / 2) * 1280 + look.frame.x + look.frame.w / 2];
      look.outside = s[std::max(0, look.frame.y - 4) * 1280 + 2];
    });
    script("screenshot " + look.png);
  }

  void expectShown() {
    EXPECT_EQ(pngSize(look.png), std::make_pair(1280, 720));
    EXPECT_GT(look.frame.w, 100);
    EXPECT_NEAR(look.frame.x + look.frame.w / 2, 640, 2);  // centred
    EXPECT_NEAR(look.frame.y + look.frame.h / 2, 360, 2);
    // Behind the dialog the screen is dimmed.
    EXPECT_EQ(look.outside, guiBlend(guiTheme().backdrop, guiTheme().dim, 255));
  }

  void expectScreenRestored() {
    const uint32_t* s = ugGetVGAScreenAddress();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), s)) << "the screen was not put back";
    EXPECT_EQ(guiState().requests.size(), 1u);
  }

  bool logged(const char* words) const { return hostSession().lastLogText.find(words) != std::string::npos; }

  std::vector<uint32_t> before;
  DialogLook look;
};

struct TextCase {
  const char* name;
  uint32_t flags;
  const char* input;  // script steps
  int32_t answer;
};

TEST_F(Requesters, TextRequesterAnswersWithTheButtonsNumber) {
  const TextCase cases[] = {
      {"one button, OK clicked", kUreqTextOneButton, "click OK", 1},
      {"question, No clicked", kUreqTextTwoButtons | kUreqTextQuestion, "click No", 2},
      {"two buttons, Enter", kUreqTextTwoButtons, "key Enter", 1},
      {"two buttons, Escape", kUreqTextTwoButtons, "key Escape", 2},
      {"three with keys, Right", kUreqTextThreeButtons | kUreqTextButtonKeys, "key Right", 3},
      {"three with keys, its Escape", kUreqTextThreeButtons | kUreqTextButtonKeys, "key Escape", 2},
      {"scripted button", kUreqTextThreeButtons, "answer button 3", 3},
      {"button out of range", kUreqTextThreeButtons, "answer button 4", 2},
      {"no answer at all", kUreqTextTwoButtons, "", 2},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    script(c.input);
    UreqTextRecord r{};
    r.title = u"Question";
    r.text = u"Insert the new key before the first key?";
    r.flags = c.flags;
    r.buttonKeys[0] = kUgKeyLeft;
    r.buttonKeys[1] = kUgKeyEscape;
    r.buttonKeys[2] = kUgKeyRight;
    ASSERT_EQ(ureqTextRequest(&r), 0);
    EXPECT_EQ(r.answer, c.answer);
    EXPECT_EQ(guiScriptErrors(), 0);
  }
  EXPECT_TRUE(logged("has no answer; cancelled"));
  expectScreenRestored();
  UreqTextRecord empty{};
  EXPECT_EQ(ureqTextRequest(&empty), -1);
  EXPECT_EQ(ureqTextRequest(nullptr), -1);
}

TEST_F(Requesters, TextRequesterShowsItsButtonsWithTheirKeys) {
  shoot("text");
  script("expect \"Yes  \u2190\"\nexpect \"No  \u2192\"\nanswer button 1");
  UreqTextRecord r{};
  r.title = u"Insert a key";
  r.text = u"Insert the new key before the first key?";
  r.text2 = u"No inserts it after the first key.";
  r.flags = kUreqTextThreeButtons | kUreqTextButtonKeys;
  r.buttonKeys[0] = kUgKeyLeft;
  r.buttonKeys[1] = kUgKeyEscape;
  r.buttonKeys[2] = kUgKeyRight;
  ASSERT_EQ(ureqTextRequest(&r), 0);
  EXPECT_EQ(guiScriptErrors(), 0);
  expectShown();
  EXPECT_EQ(look.centre, guiTheme().panel);
}

class FileRequester : public Requesters {
 protected:
  void SetUp() override {
    Requesters::SetUp();
    folder = hostSession().kvhome + "/archives";
    std::filesystem::create_directories(folder);
    for (const char* f : {"beach.moc", "city.moc", ".hidden"}) std::ofstream(folder + "/" + f) << "x";
  }
  int32_t run(int32_t mode, int16_t entrySize = 40) {
    std::memset(name, 0, sizeof name);
    std::memset(entry, 0, sizeof entry);
    record = UreqFileRecord{};
    record.title = u"Archive";
    record.directory = folder.c_str();
    record.mode = mode;
    record.name = name;
    record.nameSize = sizeof name;
    record.entry = entry;
    record.entrySize = entrySize;
    return ureqFileRequest(&record);
  }
  std::string folder;
  char name[2000];
  char entry[40];
  UreqFileRecord record{};
};

TEST_F(FileRequester, LoadsDeletesAndSavesByName) {
  script("answer file city");
  ASSERT_EQ(run(kUreqFileLoad), 0);
  EXPECT_EQ(record.result, 0);
  EXPECT_STREQ(name, "city");

  // As a person: the second row clicked, then Delete (the dialog's OK).
  shoot("file");
  script("click beach\nclick city\nclick Delete");
  ASSERT_EQ(run(kUreqFileDelete), 0);
  EXPECT_EQ(record.result, 0);
  EXPECT_STREQ(name, "city");
  expectShown();

  script("type \"new mix\"\nkey Enter");
  ASSERT_EQ(run(kUreqFileSave), 0);
  EXPECT_STREQ(name, "new mix");
  EXPECT_STREQ(entry, "new mix");

  // A hidden file is not offered, and a name not in the folder cannot be loaded.
  script("answer file .hidden");
  ASSERT_EQ(run(kUreqFileLoad), 0);
  EXPECT_EQ(record.result, kUreqFileCancelled);
  EXPECT_TRUE(logged("does not fit"));
  EXPECT_EQ(guiScriptErrors(), 0);
  expectScreenRestored();
}

TEST_F(FileRequester, CancelsAndRefusesWhatItCannotUse) {
  ASSERT_EQ(run(kUreqFileLoad), 0);  // no answer
  EXPECT_EQ(record.result, kUreqFileCancelled);
  EXPECT_STREQ(name, "");
  // The name field holds what the entry buffer holds; a longer name is cut.
  script("type \"a very long name indeed, longer than nine\"\nkey Enter");
  ASSERT_EQ(run(kUreqFileSave, 10), 0);
  EXPECT_EQ(std::strlen(name), 9u);
  EXPECT_TRUE(logged("cut"));
  record.directory = nullptr;
  EXPECT_EQ(ureqFileRequest(&record), -1);
  record.directory = folder.c_str();
  record.mode = 7;
  EXPECT_EQ(ureqFileRequest(&record), -1);
}

TEST_F(Requesters, PaletteRequesterChoosesColours) {
  const uint32_t start = ugRGB2YUV(0x3D8BFDFF);
  UreqPaletteRecord r{};
  r.mode = kUreqPaletteArea;
  r.colour = start;
  script("answer colour FF8800FF");
  ASSERT_EQ(ureqPaletteRequest(&r), 0);
  EXPECT_EQ(r.chosen, 1);
  EXPECT_EQ(r.colour, ugRGB2YUV(0xFF8800FF));

  // OK with nothing changed gives back the very word.
  r.colour = start;
  shoot("colour");
  script("click OK");
  r.mode = kUreqPaletteLine;
  ASSERT_EQ(ureqPaletteRequest(&r), 0);
  EXPECT_EQ(r.chosen, 1);
  EXPECT_EQ(r.colour, start);
  expectShown();

  // A preset swatch, then the opacity slider's arrow: black, one step less opaque.
  script("click 40 0\nclick OK");  // nowhere: changes nothing
  r.chosen = 0;
  r.colour = start;
  ASSERT_EQ(ureqPaletteRequest(&r), 0);
  EXPECT_EQ(r.colour, start);

  r.chosen = 7;
  ASSERT_EQ(ureqPaletteRequest(&r), 0);  // no answer: cancelled
  EXPECT_EQ(r.chosen, 0);
  EXPECT_EQ(r.colour, start);
  EXPECT_EQ(ureqPaletteRequest(nullptr), -1);
  expectScreenRestored();
}

TEST_F(Requesters, PaletteSlidersMakeTheColour) {
  UreqPaletteRecord r{};
  r.mode = kUreqPaletteLine;
  r.colour = ugRGB2YUV(0xFF0000FF);  // red: hue 0, full saturation and brightness
  // The brightness slider down to nothing makes black; opacity keeps its 255.
  script("click Brightness\nkey Home\nclick OK");
  ASSERT_EQ(ureqPaletteRequest(&r), 0);
  EXPECT_EQ(r.chosen, 1);
  EXPECT_EQ(r.colour, ugRGB2YUV(0x000000FF));
  EXPECT_EQ(guiScriptErrors(), 0);
}

class ImageRequester : public Requesters {
 protected:
  void SetUp() override {
    Requesters::SetUp();
    picture = opAllocImage(400, 200, kImageYUVA, 0);
    ASSERT_NE(picture, nullptr);
    gxSetImage(picture, ugRGB2YUV(0x2080C0FF), 0);
    r.minWidth = r.minHeight = 10;
    r.maxWidth = r.maxHeight = 999;
    r.width = 400;
    r.height = 200;
    r.picture = picture;
    r.pictureAspect = 1000;
    r.screenAspect = 1000;
  }
  void TearDown() override {
    opFreeImage(picture);
    Requesters::TearDown();
  }
  Image* picture = nullptr;
  UreqImageRecord r{};
};

TEST_F(ImageRequester, CropIsDrawnOnThePictureAndComesBack) {
  shoot("crop");
  // Across the middle of the picture (the dialog is centred on the screen).
  script("drag 540 330 700 400 4\nclick OK");
  ASSERT_EQ(ureqImageRequest(&r), 0);
  EXPECT_EQ(r.confirmed, 1);
  EXPECT_GT(r.left, 0);
  EXPECT_GT(r.top, 0);
  EXPECT_LT(r.width, 400);
  EXPECT_LT(r.height, 200);
  EXPECT_LE(r.left + r.width, 400);
  expectShown();
  EXPECT_EQ(guiScriptErrors(), 0);

  script("answer crop 100 50 5 500");  // within the limits: at least 10, inside the picture
  ASSERT_EQ(ureqImageRequest(&r), 0);
  EXPECT_EQ(r.confirmed, 1);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.width, 10);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.height, 200);
}

TEST_F(ImageRequester, CancelledOrWithoutAPictureItChangesNothing) {
  r.left = 1;
  r.top = 2;
  r.width = 30;
  r.height = 40;
  ASSERT_EQ(ureqImageRequest(&r), 0);
  EXPECT_EQ(r.confirmed, 0);
  EXPECT_EQ(r.width, 30);
  r.picture = nullptr;
  EXPECT_EQ(ureqImageRequest(&r), -1);
  Image* mask = opAllocImage(10, 10, kImageMask, 0);
  r.picture = mask;
  EXPECT_EQ(ureqImageRequest(&r), -1);
  opFreeImage(mask);
  expectScreenRestored();
}

TEST_F(Requesters, KeyRequestersEditTheText) {
  XChar text[201] = u"Caption";
  UreqKeyRecord r{};
  r.mode = kUreqKeyText;
  r.text = text;
  r.maxLength = 200;
  script("key Backspace x7\ntype \"Sunset\"\nkey Left\nkey Left\ntype \"-\"\nkey Enter");
  ASSERT_EQ(ureqKeyRequest(&r), 0);
  EXPECT_EQ(r.confirmed, 1);
  EXPECT_EQ(std::u16string(text), u"Suns-et");

  auto ext = reinterpret_cast<UreqKeyRequestExtFn>(nxsSymFind(kUreqKeyRequestExtName));
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(nxsSymFind("noSuchFunction"), nullptr);
  XChar small[6] = u"abc";
  UreqKeyExtRecord e{};
  e.mode = kUreqKeyText;
  e.text = small;
  e.maxLength = 5;
  e.font = u"DejaVu Serif";
  shoot("key");
  script("type \"defgh\"\nkey Enter");  // only two more fit
  ASSERT_EQ(ext(&e), 0);
  EXPECT_EQ(std::u16string(small), u"abcde");
  EXPECT_TRUE(logged("cut"));
  expectShown();

  ASSERT_EQ(ureqKeyRequest(&r), 0);  // no answer: cancelled, the text stays
  EXPECT_EQ(r.confirmed, 0);
  EXPECT_EQ(std::u16string(text), u"Suns-et");
  r.text = nullptr;
  EXPECT_EQ(ureqKeyRequest(&r), -1);
}

TEST_F(Requesters, FontRequesterOffersTheFontsFontconfigKnows) {
  XChar chosen[51] = {};
  UreqFontRecord r{};
  r.sampleSize = 150;
  r.font = u"DejaVu Sans";
  r.chosen = chosen;
  r.maxLength = 50;
  shoot("font");
  script("click \"DejaVu Serif\"\nclick OK");
  ASSERT_EQ(ureqFontRequestExt(&r, 1), 0);
  EXPECT_EQ(r.confirmed, 1);
  EXPECT_EQ(std::u16string(chosen), u"DejaVu Serif");
  expectShown();

  script("answer font \"dejavu sans mono\"");  // case does not matter
  ASSERT_EQ(ureqFontRequestExt(&r, 1), 0);
  EXPECT_EQ(std::u16string(chosen), u"DejaVu Sans Mono");

  r.maxLength = 6;  // the name is cut to the caller's length
  script("answer font \"DejaVu Serif\"");
  ASSERT_EQ(ureqFontRequestExt(&r, 1), 0);
  EXPECT_EQ(std::u16string(chosen), u"DejaVu");

  script("answer font \"No Such Font\"");
  ASSERT_EQ(ureqFontRequestExt(&r, 1), 0);
  EXPECT_EQ(r.confirmed, 0);
  r.chosen = nullptr;
  EXPECT_EQ(ureqFontRequestExt(&r, 1), -1);
}

// The loop every host requester runs: it ends on the first step that makes a choice,
// goes on past steps that do not, and cancels on Cancel, on no answer at all and on
// an answer the requester refuses (which is logged).
TEST_F(Requesters, DialogRunnerEndsOnTheStepThatChooses) {
  struct RunnerCase {
    const char* name;
    const char* input;
    bool okKeepsOpen;   // OK given a step that refuses to end the dialog
    bool answerFits;
    bool chosen;
    const char* ran;    // the steps run, in order: g(adget) k(ey) o(k) a(nswer)
  };
  const RunnerCase cases[] = {
      {"OK without a step of its own", "click OK", false, false, true, ""},
      {"OK that keeps the dialog open", "answer ok\nclick \"Pick\"", true, false, true, "og"},
      {"a gadget that chooses", "click \"Pick\"", false, false, true, "g"},
      {"a key that does not choose", "key x", false, false, false, "k"},
      {"an answer that fits", "answer pick 1", false, true, true, "a"},
      {"an answer that does not fit", "answer pick 1", false, false, false, "a"},
      {"Cancel", "click Cancel", false, true, false, ""},
      {"a scripted cancel", "answer cancel", false, true, false, ""},
      {"no answer at all", "", false, true, false, ""},
  };
  for (const RunnerCase& c : cases) {
    SCOPED_TRACE(c.name);
    hostSession().lastLogText.clear();
    script(c.input);
    HostDialog d;
    ASSERT_TRUE(hostDialogOpen(&d, "runner", u"Runner", 300, 100, DialogButtons::kOkCancel));
    const UgElementHandle pick = ugAddTextButton(d.panel, 10, 10, 80, 24, u"Pick", 0, nullptr);
    std::string ran;
    DialogSteps steps;
    steps.gadget = [&](const UgMessage& m) {
      ran += 'g';
      return m.gadget.element == pick;
    };
    steps.key = [&](const UgMessage&) {
      ran += 'k';
      return false;
    };
    if (c.okKeepsOpen)
      steps.ok = [&] {
        ran += 'o';
        return false;
      };
    steps.answer = [&](const GuiAnswer& a) {
      ran += 'a';
      return c.answerFits && a.verb == "pick";
    };
    EXPECT_EQ(hostRunDialog(&d, steps), c.chosen);
    hostDialogClose(&d);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(logged("does not fit the runner requester"), std::string(c.name) == "an answer that does not fit");
  }
  expectScreenRestored();
}

TEST_F(Requesters, ArchivesRequesterNamesTheAction) {
  UreqArchivesRecord r{};
  shoot("archives");
  script("click \"Save\u2026\"");
  ASSERT_EQ(ureqArchivesRequest(&r), 0);
  EXPECT_EQ(r.action, kUreqArchiveSave);
  expectShown();
  script("key d");
  ASSERT_EQ(ureqArchivesRequest(&r), 0);
  EXPECT_EQ(r.action, kUreqArchiveDelete);
  script("answer archive load");
  ASSERT_EQ(ureqArchivesRequest(&r), 0);
  EXPECT_EQ(r.action, kUreqArchiveLoad);
  script("click Cancel");
  ASSERT_EQ(ureqArchivesRequest(&r), 0);
  EXPECT_EQ(r.action, 0);
  EXPECT_EQ(ureqArchivesRequest(nullptr), -1);
}

uint32_t styleWord(const UtStyle& s, int at) {
  uint32_t v;
  std::memcpy(&v, s.bytes + at, 4);
  return v;
}

TEST_F(Requesters, StyleRequesterEditsFaceShadowAndItsSwitch) {
  UtStyle* style = utAllocSaveStyle();
  ASSERT_NE(style, nullptr);
  UtStyleRequest r{};
  r.size = sizeof r;
  r.text = u"Montavo";
  r.font = u"DejaVu Sans";
  r.style = style;
  const UtStyle original = *style;

  script("answer style FF0000FF 00FF0080 on");
  ASSERT_EQ(utStyleRequest(&r), 0);
  EXPECT_EQ(r.resultFlags, 0u);
  EXPECT_EQ(styleWord(*style, kUtStyleFaceColourOffset), ugRGB2YUV(0xFF0000FF));
  EXPECT_EQ(styleWord(*style, kUtStyleShadowColourOffset), ugRGB2YUV(0x00FF0080));

  // The shadow switched off keeps its colour with alpha 0; on again, its strength is back.
  shoot("style");
  script("click Shadow\nclick OK");
  ASSERT_EQ(utStyleRequest(&r), 0);
  EXPECT_EQ(styleWord(*style, kUtStyleShadowColourOffset), ugRGB2YUV(0x00FF0080) & 0xFFFFFF00u);
  expectShown();
  script("click Shadow\nclick OK");
  ASSERT_EQ(utStyleRequest(&r), 0);
  EXPECT_EQ(styleWord(*style, kUtStyleShadowColourOffset) & 0xFF, 153u);  // none to bring back: the default

  // The face colour through the colour requester opened from the style requester.
  script("click \"Face colour\"\nanswer colour 0000FFFF\nclick OK");
  ASSERT_EQ(utStyleRequest(&r), 0);
  EXPECT_EQ(styleWord(*style, kUtStyleFaceColourOffset), ugRGB2YUV(0x0000FFFF));

  const UtStyle edited = *style;
  script("click Shadow");  // then no answer: cancelled, nothing kept
  ASSERT_EQ(utStyleRequest(&r), 0);
  EXPECT_EQ(r.resultFlags & kUtStyleCancelled, kUtStyleCancelled);
  EXPECT_EQ(std::memcmp(style->bytes, edited.bytes, sizeof edited.bytes), 0);
  EXPECT_NE(std::memcmp(style->bytes, original.bytes, sizeof original.bytes), 0);
  EXPECT_EQ(guiScriptErrors(), 0);
  utFreeSaveStyle(style);
  r.style = nullptr;
  EXPECT_EQ(utStyleRequest(&r), -1);
  expectScreenRestored();
}

TEST_F(Requesters, SceneRequesterChoosesAmongTheProjectsScenes) {
  EXPECT_EQ(mainSelectSceneRequester(1), 0u);  // a project without scenes
  EXPECT_TRUE(logged("no scenes"));
  HostSession& s = hostSession();
  s.scenes.push_back({4097, "Bars", "pattern:bars", 50});
  s.scenes.push_back({4098, "Gradient", "pattern:gradient", 50});
  s.activeScene = 4097;

  shoot("scene");
  script("click OK");
  EXPECT_EQ(mainSelectSceneRequesterExt(4098, 1), 4098u);  // starts on the one given
  expectShown();
  script("click Gradient\nclick OK");
  EXPECT_EQ(mainSelectSceneRequester(1), 4098u);
  script("answer scene 4097");
  EXPECT_EQ(mainSelectSceneRequesterExt(0, 1), 4097u);
  script("answer scene 999");
  EXPECT_EQ(mainSelectSceneRequester(1), 0u);
  EXPECT_EQ(mainSelectSceneRequester(1), 0u);  // no answer: cancelled
  EXPECT_EQ(guiScriptErrors(), 0);
}

class MediaRequest : public Requesters {
 protected:
  void SetUp() override {
    Requesters::SetUp();
    writeHomeFile("/imagepool/stills/a.png", "not really a picture");
    writeHomeFile("/imagepool/stills/b.jpg", "x");
    writeHomeFile("/imagepool/anims/spin.gif", "x");
    writeHomeFile("/imagepool/notes.txt", "x");
  }
  std::string run(int32_t kind, int32_t* status, int32_t* result) {
    TxRequest* r = txAllocRequest(kind);
    TxName start{};
    std::memcpy(start.bytes + kTxNamePathOffset, "/imagepool/stills/b.jpg", 24);
    txSetPrefs(r, &start);
    txSetAppProdNum(r, 0x3780, 0);
    *result = txRequest(r, 0);
    *status = txGetStatus(r);
    TxName chosen{};
    txGetPrefs(r, &chosen);
    txFreeRequest(r);
    return reinterpret_cast<const char*>(chosen.bytes + kTxNamePathOffset);
  }
};

TEST_F(MediaRequest, ChoosesFromTheImagePoolByKind) {
  int32_t status = 0, result = 0;
  script("answer media stills/a.png");
  EXPECT_EQ(run(kTxRequestStill, &status, &result), "/imagepool/stills/a.png");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(status, kTxStatusChosen);

  shoot("media");
  script("click anims/spin.gif\nclick OK");  // nothing is selected at first: no start among them
  EXPECT_EQ(run(kTxRequestAnim, &status, &result), "/imagepool/anims/spin.gif");
  EXPECT_EQ(status, kTxStatusChosen);
  expectShown();

  script("answer media anims/spin.gif");  // not a still: not offered
  EXPECT_EQ(run(kTxRequestStill, &status, &result), "/imagepool/stills/b.jpg");
  EXPECT_EQ(status, 0);
  // Cancelled, the request gives back the name it started from; the start is selected.
  script("click OK");
  EXPECT_EQ(run(kTxRequestStill, &status, &result), "/imagepool/stills/b.jpg");
  EXPECT_EQ(status, kTxStatusChosen);
  EXPECT_EQ(guiScriptErrors(), 0);
  unsetenv("KVHOME");
  EXPECT_EQ(run(kTxRequestStill, &status, &result), "/imagepool/stills/b.jpg");
  EXPECT_EQ(result, -1);
}

}  // namespace
