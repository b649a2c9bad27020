/*
 * Shows a panel of sample gadgets, prints the events they send, and opens the host's requesters
 * from its buttons. The requester functions share a pattern: fill a zeroed record or request with
 * fixed values, call the host, print the result and what was chosen. runGuiSample opens the
 * window, reads the script, makes sure there are scenes, opens the panel and then handles messages
 * until a close or quit arrives. A button leads to its requester through its position in
 * kRequesters.
 */
#include "gui_sample_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/session.h"
#include "gui/gui_host.h"
#include "gui/sample_panel.h"
#include "host/main.h"
#include "host/nxs.h"
#include "host/op.h"
#include "host/tx.h"
#include "host/ut.h"
#include "gadget_places.h"
#include "open_window.h"
#include "xc/utf.h"

namespace {

struct SampleOptions {
  bool headless = false;
  bool places = false;
  std::string script;
  std::string screenshot;
};

// Filled when the command line is parsed and read by runGuiSample, which takes no arguments; as a
// global it outlives the parse.
SampleOptions gOptions;

// Null gives an empty string, so the result can go straight to printf.
std::string utf8(const XChar* text) {
  std::string out;
  if (text) utf16ToUtf8(text, &out);
  return out;
}

void textRequester() {
  UreqTextRecord r{};
  r.title = u"Insert a key";
  r.text = u"Insert the new key before the first key?";
  r.text2 = u"No inserts it after the first key.";
  r.flags = kUreqTextThreeButtons | kUreqTextButtonKeys;
  // Three keys for the three buttons asked for in the flags, by index.
  r.buttonKeys[0] = kUgKeyLeft;
  r.buttonKeys[1] = kUgKeyEscape;
  r.buttonKeys[2] = kUgKeyRight;
  const int32_t result = ureqTextRequest(&r);
  std::printf("text requester: %d, answer %d\n", result, r.answer);
}

void fileRequester() {
  // The record holds pointers to these buffers and their sizes, so they must live until the name
  // has been printed.
  char name[2000] = {}, entry[40] = {};
  UreqFileRecord r{};
  r.title = u"Load from the archive";
  r.directory = ".";
  r.mode = kUreqFileLoad;
  r.name = name;
  r.nameSize = sizeof name;
  r.entry = entry;
  r.entrySize = sizeof entry;
  const int32_t result = ureqFileRequest(&r);
  std::printf("file requester: %d, result %d, name \"%s\"\n", result, r.result, name);
}

void colourRequester() {
  UreqPaletteRecord r{};
  r.mode = kUreqPaletteLine;
  // The record takes a YUVA word, so the RGBA value (red 3D, green 8B, blue FD, opaque) is
  // converted first. The colour printed below is such a word too.
  r.colour = ugRGB2YUV(0x3D8BFDFF);
  r.extra = kUreqPaletteLineExtra;
  const int32_t result = ureqPaletteRequest(&r);
  std::printf("colour requester: %d, chosen %d, colour 0x%08X\n", result, r.chosen, r.colour);
}

// Makes its own test picture, so the requester can be tried without a media file.
void cropRequester() {
  Image* picture = opAllocImage(320, 180, kImageYUVA, 0);
  if (!picture) return;
  for (int32_t y = 0; y < picture->height; ++y)
    for (int32_t x = 0; x < picture->width; ++x) {
      // Red grows from left to right and green from top to bottom, over constant blue 0x80 and
      // full alpha. At x = 160, y = 90 both are 127, giving 0x7F7F80FF.
      const uint32_t rgba = static_cast<uint32_t>(x * 255 / 320) << 24 | static_cast<uint32_t>(y * 255 / 180) << 16 | 0x80FF;
      const uint32_t word = ugRGB2YUV(rgba);
      // Both strides count bytes, hence the byte pointer; rows need not follow each other without
      // a gap.
      std::memcpy(static_cast<uint8_t*>(picture->data) + y * picture->lineStride + x * picture->pixelStride, &word, 4);
    }
  UreqImageRecord r{};
  r.minWidth = r.minHeight = 10;
  r.maxWidth = r.maxHeight = 999;
  r.width = 320;
  r.height = 180;
  r.picture = picture;
  r.pictureAspect = 1000;
  r.screenAspect = ugGetPixelAspect();
  const int32_t result = ureqImageRequest(&r);
  std::printf("crop requester: %d, confirmed %d, crop %d %d %d %d\n", result, r.confirmed, r.left, r.top, r.width, r.height);
  // The picture belongs to this function and can go only after the request, whose record points to
  // it.
  opFreeImage(picture);
}

void keyRequester() {
  // Room for the 200 units of maxLength and a terminator. The buffer carries the starting text in
  // and is printed again afterwards.
  XChar text[201] = u"Caption";
  UreqKeyExtRecord r{};
  r.mode = kUreqKeyText;
  r.text = text;
  r.maxLength = 200;
  r.font = u"DejaVu Serif";
  // Looked up by name at run time, so it may be absent; -1 is then printed and the text stays as
  // it was.
  auto ext = reinterpret_cast<UreqKeyRequestExtFn>(nxsSymFind(kUreqKeyRequestExtName));
  const int32_t result = ext ? ext(&r) : -1;
  std::printf("key requester: %d, confirmed %d, text \"%s\"\n", result, r.confirmed, utf8(text).c_str());
}

void fontRequester() {
  // 50 units and a terminator, matching maxLength.
  XChar chosen[51] = {};
  UreqFontRecord r{};
  r.sampleSize = 150;
  r.font = u"DejaVu Sans";
  r.chosen = chosen;
  r.maxLength = 50;
  const int32_t result = ureqFontRequestExt(&r, 1);
  std::printf("font requester: %d, confirmed %d, font \"%s\"\n", result, r.confirmed, utf8(chosen).c_str());
}

void archivesRequester() {
  UreqArchivesRecord r{};
  const int32_t result = ureqArchivesRequest(&r);
  std::printf("archives requester: %d, action %d\n", result, r.action);
}

void styleRequester() {
  UtStyle* style = utAllocSaveStyle();
  UtStyleRequest r{};
  r.size = sizeof r;
  r.text = u"Montavo";
  r.font = u"DejaVu Sans";
  r.textSize = 350;
  r.textFlags = 1;
  r.style = style;
  r.requestFlags = 1;
  // Without memory for a style the request is skipped and -1 is printed. The style is owned here
  // and freed at the end, after the request that points to it.
  const int32_t result = style ? utStyleRequest(&r) : -1;
  std::printf("style requester: %d, flags %u\n", result, r.resultFlags);
  utFreeSaveStyle(style);
}

void sceneRequester() {
  // The active scene is passed in; sampleScenes sets one when the session has no scenes.
  const uint32_t id = mainSelectSceneRequesterExt(hostSession().activeScene, 1);
  std::printf("scene requester: %u\n", id);
}

void mediaRequester() {
  TxRequest* r = txAllocRequest(kTxRequestStill);
  // An all-zero name, so the request starts with no media chosen.
  TxName none{};
  txSetPrefs(r, &none);
  const int32_t result = txRequest(r, 0);
  TxName chosen{};
  txGetPrefs(r, &chosen);
  std::printf("media requester: %d, status %d, \"%s\"\n", result, txGetStatus(r),
              reinterpret_cast<const char*>(chosen.bytes + kTxNamePathOffset));
  txFreeRequest(r);
}

// Every gadget by its name in the sample, and a slider's knob as "NAME knob".
std::vector<GuiPlace> samplePlaces(const GuiSample& sample) {
  std::vector<GuiPlace> places;
  for (const GuiSample::Named& g : sample.gadgets) {
    GuiRect r;
    // A gadget without a place on the screen is left out. The second call adds a further entry for
    // sliders, under its own name, so that a program can point at the knob.
    if (guiGadgetPlace(g.element, &r)) places.push_back({g.name, r});
    if (guiSliderKnobPlace(g.element, &r)) places.push_back({g.name + " knob", r});
  }
  return places;
}

// Entry i serves sample.requesterButtons[i], so the order must follow the panel's buttons, and a
// new button needs an entry here or the call would go past the end.
void (*const kRequesters[])() = {textRequester,  fileRequester,     colourRequester, cropRequester,
                                 keyRequester,   fontRequester,     archivesRequester, styleRequester,
                                 sceneRequester, mediaRequester};

// Scenes to choose from when there is no project: two built-in patterns.
void sampleScenes() {
  HostSession& s = hostSession();
  // Scenes already in the session are kept, along with its active scene.
  if (!s.scenes.empty()) return;
  s.scenes.push_back({4097, "Bars", "pattern:bars", 250});
  s.scenes.push_back({4098, "Gradient", "pattern:gradient", 250});
  // Must be the id of one of the scenes added above.
  s.activeScene = 4097;
}

}  // namespace

CLI::App* addGuiSampleCommand(CLI::App& app) {
  CLI::App* c = app.add_subcommand("gui-sample", "show every gadget kind of the host's GUI toolkit");
  c->add_flag("--headless", gOptions.headless, "no window: input from --script only");
  c->add_option("--script", gOptions.script, "script of input steps (headless)");
  c->add_option("--screenshot", gOptions.screenshot, "write the screen as PNG at the end");
  c->add_flag("--places", gOptions.places, "print where each gadget is on the screen when the panel opens");
  return c;
}

int runGuiSample() {
  std::string error;
  if (!gOptions.headless && !openWindowOrSay()) return 1;
  // A script that cannot be run is bad input, hence 2; the window is closed first on this path as
  // on the others.
  if (!gOptions.script.empty() && !guiRunScriptFile(gOptions.script, &error)) {
    std::fprintf(stderr, "mo3: %s\n", error.c_str());
    guiCloseWindow();
    return 2;
  }
  sampleScenes();
  GuiSample sample;
  if (!guiOpenSample(&sample)) {
    std::fprintf(stderr, "mo3: the sample panel cannot be shown\n");
    guiCloseWindow();
    return 1;
  }
  if (gOptions.places) printPlaces(samplePlaces(sample));
  UgMessage m;
  for (bool done = false; !done;) {
    // Anything but a full message is skipped, so m is read only when it has been filled.
    if (ugMsgQReceive(&m, kUgWaitForever) != kUgMessageSize) continue;
    // Close and quit are not gadget messages, so the next line skips the rest and the loop ends at
    // its condition.
    if (m.kind == kUgMsgClose || m.kind == kUgMsgQuit) done = true;
    if (m.kind != kUgMsgGadget) continue;
    std::printf("gadget %s event %u value %d\n", guiSampleName(sample, m.gadget.element).c_str(), m.gadget.event,
                m.gadget.value);
    // The requester runs inside the loop, so the panel's next message is fetched after it returns.
    for (size_t i = 0; i < sample.requesterButtons.size(); ++i)
      if (m.gadget.element == sample.requesterButtons[i]) kRequesters[i]();
    // Flushed after each gadget event, so a program driving the panel sees the lines at once.
    std::fflush(stdout);
  }
  bool ok = true;
  // Written while the panel is still open, so that it is in the picture. A failure here or in a
  // script step gives 1, but closing still takes place.
  if (!gOptions.screenshot.empty() && !guiWriteScreenshot(gOptions.screenshot, &error)) {
    std::fprintf(stderr, "mo3: %s\n", error.c_str());
    ok = false;
  }
  guiCloseSample(&sample);
  guiCloseWindow();
  if (guiScriptErrors() > 0) {
    std::fprintf(stderr, "mo3: %d script steps failed\n", guiScriptErrors());
    ok = false;
  }
  return ok ? 0 : 1;
}
