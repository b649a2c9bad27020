// What the GUI shows: the sample panel of every gadget kind, the states of gadgets
// on the screen, the resource tables behind the editor's texts and pictures, colour
// and time-code conversions, drawing into 16-bit buffers, and the metrics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "gui/draw.h"
#include "gui/elements.h"
#include "gui/gui_state.h"
#include "gui/sample_panel.h"
#include "gui/screen_layout.h"
#include "gui/theme.h"
#include "res/renditions.h"
#include "text/text.h"
#include "support/gui_fixture.h"

namespace {

// Reads the word at a screen position, row by row from the top left, with no range check, so the
// caller must stay inside the screen. Address and width are asked for on each call, so neither
// goes stale when a test resizes the screen.
uint32_t pixel(int32_t x, int32_t y) { return ugGetVGAScreenAddress()[y * ugGetScreenWidth() + x]; }

// The result is in screen coordinates, so its corners can go straight to pixel().
GuiRect rectOfGadget(UgElementHandle e) { return guiGadgetScreenRect(guiGadget(e)); }

class Look : public GuiTest {};

TEST_F(Look, SamplePanelHasEveryGadgetKindAndShowsTheirStates) {
  ureqDeleteRequest(&request);  // the sample brings its own request
  GuiSample sample;
  ASSERT_TRUE(guiOpenSample(&sample));
  std::set<GadgetKind> kinds;
  std::vector<GuiGadget*> all;
  guiCollectGadgets(guiActiveRequest()->root.get(), &all);
  for (GuiGadget* g : all) kinds.insert(g->kind);
  // The set has merged repeated kinds, so count() is 1 for a kind met at least once and 0 for one
  // the panel lacks.
  for (GadgetKind k : {GadgetKind::kImageButton, GadgetKind::kCheckBox, GadgetKind::kSlider, GadgetKind::kPopup,
                       GadgetKind::kTextButton, GadgetKind::kTextGadget, GadgetKind::kStringGadget, GadgetKind::kTextTab})
    EXPECT_TRUE(kinds.count(k)) << "kind " << static_cast<int>(k);

  // Gives kUgNoElement for a name the sample does not have, so the names used below must match the
  // sample's own.
  auto find = [&](const std::string& name) {
    for (const GuiSample::Named& n : sample.gadgets)
      if (n.name == name) return n.element;
    return kUgNoElement;
  };
  const GuiTheme& t = guiTheme();
  const UgRect panel = rectOf(sample.panel);
  // Three pixels in from the right edge at half height lies past the border; the next check reads
  // the border itself, at the panel's first column.
  EXPECT_EQ(pixel(panel.x + panel.width - 3, panel.y + panel.height / 2), t.panel);
  EXPECT_EQ(pixel(panel.x, panel.y + panel.height / 2), t.panelEdge);
  // A face's edge column, beside the icon: normal, disabled, and (after a click) a
  // selected toggle.
  const GuiRect add = rectOfGadget(find("add")), save = rectOfGadget(find("save")), zoom = rectOfGadget(find("zoom"));
  EXPECT_EQ(pixel(add.x + 2, add.y + add.h / 2), t.face);
  EXPECT_EQ(pixel(save.x + 2, save.y + save.h / 2), t.faceDisabled);
  // The queue is emptied after the click and before the pixels are read, so no message of this
  // click is left over for the second loop further down.
  guiInjectClickOn(find("zoom"));
  UgMessage m;
  while (ugMsgQReceive(&m, 0) == kUgMessageSize) {
  }
  EXPECT_EQ(pixel(zoom.x + 2, zoom.y + zoom.h / 2), t.accent);
  // Keyboard focus shows as a ring on the zoom button it now has.
  EXPECT_EQ(pixel(zoom.x + zoom.w / 2, zoom.y), t.focus);
  // A set check box is filled with the accent, a clear one is a field.
  const GuiRect on = rectOfGadget(find("checked")), off = rectOfGadget(find("unchecked"));
  // The box is taken to be the smaller of the gadget's height less 4 and the font height plus 2,
  // centred in the gadget. The probe reads 2 pixels below its top: with a gadget 24 high and a
  // side of 18, that is row (24 - 18) / 2 + 2 = 5. If the box is drawn at another size, this has
  // to change with it.
  const int32_t side = std::min(on.h - 4, guiMetrics().fontHeight + 2);
  auto topMiddle = [&](const GuiRect& r) { return pixel(r.x + r.w / 2, r.y + (r.h - side) / 2 + 2); };
  EXPECT_EQ(topMiddle(on), t.accent);
  EXPECT_EQ(topMiddle(off), t.field);
  // Held down, a button shows its pressed face until released.
  guiInjectMove(add.x + add.w / 2, add.y + add.h / 2);
  // Only the kind is set, so the press relies on the move before it for its place. No release is
  // injected, which keeps the button held while its face is read.
  GuiInput down;
  down.kind = GuiInputKind::kButtonDown;
  guiInject(down);
  while (ugMsgQReceive(&m, 0) == kUgMessageSize) {
  }
  EXPECT_EQ(pixel(add.x + 2, add.y + add.h / 2), t.facePressed);

  std::string error;
  const std::string shot = testFolder() + "/gui_sample_panel.png";
  ASSERT_TRUE(guiWriteScreenshot(shot, &error)) << error;
  EXPECT_GT(std::filesystem::file_size(shot), 10000u);
  guiCloseSample(&sample);
}

TEST_F(Look, TextIsDejaVuSansAndMetricsFollowTheScreen) {
  EXPECT_NE(textFindFontFile("DejaVu Sans").find("DejaVuSans"), std::string::npos);
  // The widths are compared with each other and with a loose minimum, not with exact numbers,
  // which would tie the test to one rendering of the font.
  const int32_t narrow = ugTextLength(u"000.00:00"), wide = ugTextLength(u"00:00:00:00");
  EXPECT_GT(narrow, 20);
  EXPECT_GT(wide, narrow);
  EXPECT_EQ(ugTextLength(nullptr), 0);
  // Both values must be taken before the resize, as they are the baseline for the larger screen.
  const int32_t width720 = ugConvertWidth(20), font720 = ugGetFontHeightMonitor(ugGetDefaultMonitor());
  guiResizeScreen(3840, 2160);
  EXPECT_EQ(ugGetScreenWidth(), 3840);
  EXPECT_GT(ugConvertWidth(20), 2 * width720);
  EXPECT_EQ(ugConvertWidth(20), 80);  // 20 units: 2 pixels each at 1080 lines, scaled by 2
  EXPECT_GT(ugGetFontHeightMonitor(ugGetDefaultMonitor()), font720);
  // This conversion has its own scale: 32 units give 80 pixels here, 2.5 each, where
  // ugConvertWidth gives 4 each.
  EXPECT_EQ(ugConvertGadgetWidth(32), 80);
  UgRect area{};
  ASSERT_EQ(ugGetVisibleArea(&area), 0);
  EXPECT_EQ(area.width, 3840);
  EXPECT_EQ(area.height, 2160);
  EXPECT_EQ(rectOf(screen).width, 3840);  // the full-screen request follows
}

TEST_F(Look, DialogsFollowTheScreenWhenItIsResized) {
  // The dialog only borrows the queue, so the test deletes it itself, after the request that
  // points to it is gone.
  MsgQ* q = msgQCreate(100, kUgMessageSize, 0);
  UreqRequest dialog{};
  dialog.width = 300;
  dialog.height = 100;
  dialog.queue = q;
  dialog.flags = kUreqOkCancel;
  ASSERT_EQ(ureqCreateRequest(&dialog), 0);
  EXPECT_NE(dialog.okElement, kUgNoElement);
  EXPECT_NE(dialog.cancelElement, kUgNoElement);
  guiResizeScreen(800, 600);
  // The middle of an 800 by 600 screen is 400, 300. The vertical check allows one pixel for the
  // halves lost in integer division, and the panel keeps the 300 it was given: the dialog moves
  // but is not scaled.
  const GuiRect frame = guiActiveRequest()->root->rect;
  EXPECT_EQ(frame.x + frame.w / 2, 400);
  EXPECT_NEAR(frame.y + frame.h / 2, 300, 1);
  EXPECT_EQ(rectOf(dialog.panel).width, 300);
  ureqDeleteRequest(&dialog);
  EXPECT_EQ(ureqDeleteRequest(&dialog), -1);  // deleted twice: refused
  msgQDelete(q);
}

// Every string number the editor's texts use.
const int32_t kStrings[] = {
    10,   22,   23,   24,   25,   26,   27,   30,   31,   32,   33,   40,   41,   42,   43,   50,   51,   52,
    53,   61,   62,   63,   64,   65,   66,   67,   68,   69,   70,   71,   72,   73,   74,   75,   76,   77,
    100,  101,  102,  103,  104,  105,  106,  107,  108,  109,  110,  111,  112,  113,  114,  115,  116,  117,
    118,  119,  120,  121,  150,  151,  152,  153,  154,  155,  156,  157,  158,  159,  160,  161,  162,  163,
    164,  165,  166,  167,  200,  201,  202,  203,  204,  205,  206,  207,  208,  209,  210,  211,  212,  213,
    214,  215,  216,  217,  218,  219,  220,  221,  222,  300,  301,  302,  303,  304,  305,  306,  307,  308,
    309,  310,  311,  312,  313,  314,  315,  316,  317,  400,  401,  402,  403,  404,  405,  406,  407,  408,
    409,  410,  412,  413,  414,  415,  500,  600,  602,  605,  606,  607,  608,  700,  701,  702,  703,  704,
    705,  706,  707,  900,  901,  902,  1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1100, 1101, 1102,
    1200, 1210, 1211, 1212, 1213, 1214, 1220, 1221, 1222, 1223, 1224, 1300, 1301, 1400, 1401,
};

TEST(Resources, StringTableHoldsEveryTextTheEditorShows) {
  freshTestHome();
  ResStringTable* t = resLoadStrings("montavo3");
  ASSERT_NE(t, nullptr);
  for (int32_t n : kStrings) {
    const XChar* s = resGetString(t, n);
    ASSERT_NE(s, nullptr) << "string " << n;
    // More than one character is required, so an entry left blank or cut down to a single sign
    // fails too.
    EXPECT_GT(xcslen(s), 1u) << "string " << n;
  }
  // 411 is the gap in the list above, between 410 and 412: a number without a text gives null, not
  // an empty string.
  EXPECT_EQ(resGetString(t, 411), nullptr);
  // 1008 is a format with the two layer counts.
  XChar text[200];
  // The counts are passed as long because variable arguments are not converted to what the format
  // expects; 200 is the room in characters, not bytes.
  sxprintf(text, 200, resGetString(t, 1008), 2L, 5L);
  const std::u16string formatted(text);
  EXPECT_NE(formatted.find(u"2 layers"), std::u16string::npos);
  EXPECT_NE(formatted.find(u"5"), std::u16string::npos);
  resFreeStrings(t);
}

TEST(Resources, ImageTableDrawsEveryPictureAndTheBrushExactly) {
  freshTestHome();
  ResImageTable* t = resLoadImages("montavo3");
  ASSERT_NE(t, nullptr);
  const int32_t numbers[] = {20, 23, 24, 27, 28, 37, 42, 49, 60, 61, 62, 63, 64, 65, 66, 67, 69, 81, 82, 83, 106, 109, 110, 111};
  for (int32_t n : numbers) EXPECT_NE(resGetImage(t, n), nullptr) << "image " << n;
  for (int32_t n = 86; n <= 105; ++n) EXPECT_NE(resGetImage(t, n), nullptr) << "image " << n;
  // These come from the GUI's own pictures and not from t, so a number such as 20 or 23 can stand
  // in both lists.
  for (int32_t n : {2, 3, 20, 21, 22, 23, 24, 25, 26, 27, 28, 33, 43, 45, 46})
    EXPECT_NE(ugGetGuiResource(n), nullptr) << "GUI image " << n;
  EXPECT_EQ(resGetImage(t, 5), nullptr);

  // The brush: opaque black (exactly 255) outside a filled disc, white inside.
  const ResImage* brush = resGetImage(t, 109);
  ASSERT_EQ(brush->width, kResImageSize);
  int32_t inside = 0;
  // Words are RGBA with alpha in the low byte, so 255 is opaque black. Since the assertion admits
  // just two values, whatever is not 255 is white and counts as inside.
  for (int32_t i = 0; i < brush->width * brush->height; ++i) {
    const uint32_t w = brush->pixels[i];
    ASSERT_TRUE(w == 255u || w == 0xFFFFFFFFu) << std::hex << w;
    inside += w != 255u;
  }
  EXPECT_EQ(brush->pixels[0], 255u);
  EXPECT_EQ(brush->pixels[brush->width * (brush->height / 2) + brush->width / 2], 0xFFFFFFFFu);
  // A disc of radius 32 covers about 3217 pixels; the 3 percent allowed, about 97, takes up the
  // steps along its rim.
  const double disc = 3.14159265 * 32 * 32;
  EXPECT_NEAR(inside, disc, disc * 0.03);

  // Handles come at the size asked, owned by the table (the same picture again).
  const ResImage* handle = ugGetScaledResImage2(t, 86, 26, 0, kUgScaleFit);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->width, 26);
  EXPECT_EQ(handle->height, 26);
  EXPECT_EQ(ugGetScaledResImage2(t, 86, 26, 0, kUgScaleFit), handle);
  int32_t opaque = 0;
  // Counts pixels with alpha above 230; more than a quarter, 169 of the 676, must pass.
  for (int32_t i = 0; i < 26 * 26; ++i) opaque += (handle->pixels[i] & 0xFF) > 230;
  EXPECT_GT(opaque, 26 * 26 / 4);  // the preview copies only such pixels
  EXPECT_EQ(ugGetScaledResImage2(t, 999, 26, 0, kUgScaleFit), nullptr);
  resFreeImages(t);
}

TEST(Resources, TablesComeFromTheFolderTheEnvironmentNames) {
  const std::string home = freshTestHome();
  std::filesystem::create_directories(home + "/res/mine");
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before they are loaded. The doubled backslash puts a backslash and an n into the file, which
  // the loader has to turn into a line break; the last line has no number and must be logged
  // without failing the table.
  std::ofstream(home + "/res/mine/strings.txt") << "# test\n7   Seven\n8 Eight \\n lines\nnot a line\n";
  std::ofstream(home + "/res/mine/icons.txt") << "icon 1 dot\n  disc 12 12 4\nend\n";
  // The variable is set just for the two loads and cleared before the first assertion, because a
  // failed ASSERT leaves the test at once and would pass the setting on to later tests.
  setenv("MO3_RESOURCES", (home + "/res").c_str(), 1);
  ResStringTable* s = resLoadStrings("mine");
  ResImageTable* i = resLoadImages("mine");
  unsetenv("MO3_RESOURCES");
  ASSERT_NE(s, nullptr);
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(std::u16string(resGetString(s, 7)), u"Seven");
  EXPECT_EQ(std::u16string(resGetString(s, 8)), u"Eight \n lines");
  EXPECT_NE(hostSession().lastLogText.find("not \"NUMBER TEXT\""), std::string::npos);
  const ResImage* dot = resGetImage(i, 1);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->pixels[0] & 0xFF, 0u);  // transparent outside the dot
  // The disc's centre 12, 12 lands at row 32, column 32 of the 64 by 64 picture. The icon names no
  // colour, so this is the one used by default.
  EXPECT_EQ(dot->pixels[32 * 64 + 32], 0xE6E8EBFFu);
  resFreeStrings(s);
  resFreeImages(i);
  EXPECT_EQ(resLoadStrings("../etc"), nullptr);
  EXPECT_EQ(resLoadStrings("nothing-here"), nullptr);
  EXPECT_EQ(resGetString(nullptr, 1), nullptr);
}

TEST(Colours, ScreenWordsInvertTheYuvConversion) {
  for (uint32_t rgb : {0x000000u, 0xFFFFFFu, 0xFF0000u, 0x00FF00u, 0x0000FFu, 0x3D8BFDu, 0x808080u, 0x141619u}) {
    // The alpha of 0x40 goes in to show that it does not come out: 0x3D8BFD enters as 0x3D8BFD40
    // and should return near 0xFF3D8BFD. Colours then sit at the same shifts in both words, and
    // each channel may be off by 3 for rounding on the way through YUV.
    const uint32_t word = ugYUV2ARGB_ColorBoost(ugRGB2YUV(rgb << 8 | 0x40));
    EXPECT_EQ(word >> 24, 0xFFu);  // screen words are opaque
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>((word >> shift) & 0xFF), static_cast<int>((rgb >> shift) & 0xFF), 3)
          << std::hex << rgb;
  }
  // The backdrop exists twice, as a YUV interface colour and as a screen word in the theme;
  // changing one alone fails here.
  const uint32_t backdrop = ugYUV2ARGB_ColorBoost(ugGetNewGuiColorYUV(kUgGuiColourBackdrop));
  for (int shift : {0, 8, 16})
    EXPECT_NEAR(static_cast<int>((backdrop >> shift) & 0xFF), static_cast<int>((guiTheme().backdrop >> shift) & 0xFF), 3);
}

TEST(TimeCodes, FramesReadInBothForms) {
  // Type 2 reads hours:minutes:seconds:frames, type 1 minutes.seconds:frames. At 25 frames a
  // second, 60 frames are 2 seconds and 10 frames. 1500 * 61 is 61 whole minutes, which type 1
  // does not carry into hours, and -26 is one second and one frame with the sign in front.
  struct Case {
    int32_t type, fps, frames;
    const char16_t* text;
  } cases[] = {
      {2, 25, 0, u"00:00:00:00"},     {2, 25, 60, u"00:00:02:10"},  {2, 25, 90000, u"01:00:00:00"},
      {2, 30, 1799, u"00:00:59:29"},  {1, 25, 60, u"000.02:10"},    {1, 25, 1500 * 61, u"061.00:00"},
      {2, 25, -26, u"-00:00:01:01"},
  };
  for (const Case& c : cases) {
    // The reset has to come before the two settings, or it would wipe them; it also keeps one case
    // from leaning on the last.
    hostResetSession();
    hostSession().timeCodeType = c.type;
    hostSession().format.fps = c.fps;
    XChar text[kUgValueTextLength];
    // The return value is the number of characters without the terminator, 12 for the negative
    // case with its sign.
    const int32_t n = ugSliderCallbackFramesTime(c.frames, text);
    EXPECT_EQ(std::u16string(text), c.text);
    EXPECT_EQ(n, static_cast<int32_t>(std::u16string(c.text).size()));
    EXPECT_EQ(ugGetTimeCodeType(), c.type);
  }
}

TEST(Buffers, FilledAndLabelledIn565) {
  freshTestHome();
  const int32_t w = 40, h = 24;
  std::vector<uint16_t> buffer(w * h, 0);
  ASSERT_EQ(ugGetDefaultMonitor(), kUgMonitorRgb565);
  // The colour is state that later drawing calls use, so it is set again before the label.
  ugSetColorRGB(0x69EA7FFF);
  ASSERT_EQ(ugRectFillBuffer(buffer.data(), w, h, 0, 0, w, h, kUgRectFillSolid), 0);
  // 565 keeps the top 5, 6 and 5 bits and drops the rest: 13, 58 and 15 here, packed as 0x6F4F.
  const uint16_t green = static_cast<uint16_t>((0x69 >> 3) << 11 | (0xEA >> 2) << 5 | (0x7F >> 3));
  for (uint16_t p : buffer) ASSERT_EQ(p, green);
  ugSetColorRGB(0x000000FF);
  ASSERT_EQ(ugBoxTextBuffer(buffer.data(), w, h, 0, 0, w, h, u"7", kUgBoxTextLabel), 0);
  // Black packs to 0 and the green does not, so a zero word belongs to the label; blended edge
  // pixels are not counted. With no dark pixel at all, left and right would stay 40 and 0, whose
  // middle is exactly 20, so the centring check means something only together with the count.
  int32_t dark = 0, left = w, right = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (buffer[y * w + x] == 0) {
        ++dark;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(dark, 5);
  EXPECT_NEAR((left + right) / 2.0, w / 2.0, 3);  // flags 82 centre the label
  EXPECT_EQ(ugRectFillBuffer(nullptr, w, h, 0, 0, w, h, 3), -1);
}

}  // namespace
