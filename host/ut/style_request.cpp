// The style requester: the colours of a text's face and of its shadow, and whether it
// has a shadow at all, with the sample text drawn by the title library as it will
// look. A shadow is off when its colour's alpha is 0 (as the title library reads
// it); turning it on again brings back its strength, or 153 when it had none.
#include <algorithm>

#include "gui/gadget_draw.h"
#include "gui/picture_convert.h"
#include "host/logger.h"
#include "host/op.h"
#include "host/ut.h"
#include "ureq/dialog.h"

namespace {

// Edits two colour words inside a copy of the caller's style and shows each change on a rendered
// sample. A gadget message changes the copy, through the colour requester or the check box, and
// refresh then redraws swatches and sample from it. The low byte of the shadow word is both its
// opacity and its on/off state, so the strength is remembered separately while the shadow is off.
// The caller's style is replaced only after OK.
constexpr uint32_t kDefaultShadowAlpha = 153;
constexpr uint32_t kPreviewBackdrop = 0xFF6B7078;  // mid grey: light faces and dark shadows both show

// The words lie in the style lowest byte first. Reading byte by byte makes the result independent
// of the offset's alignment and of the machine's byte order; putWordAt is the exact inverse.
uint32_t wordAt(const UtStyle* s, int32_t offset) {
  const uint8_t* p = s->bytes + offset;
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void putWordAt(UtStyle* s, int32_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) s->bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The working copy; shadowAlpha must stay nonzero, or ticking the box would leave the shadow off.
struct StyleEdit {
  UtStyle style;
  uint32_t shadowAlpha;  // strength to bring back when the shadow is turned on
};

void drawSample(GuiGadget* view, const UtStyleRequest* r, const UtStyle* style) {
  if (!view) return;
  UtTextRequest t{};
  t.size = sizeof t;
  // A null or empty text would leave nothing to judge the colours by.
  t.text = r->text && *r->text ? r->text : u"Sample";
  t.font = r->font;
  t.textSize = 100;
  t.textFlags = 1;
  t.style = style;
  for (int16_t& b : t.box) b = -1;
  Image* picture = utTextImageStyle(&t);
  GuiPicture shown;
  // If the conversion fails, the view keeps its earlier picture. The rendered image is freed here
  // either way.
  if (guiPictureFromImage(&shown, picture, kPreviewBackdrop)) view->picture = std::move(shown);
  opFreeImage(picture);
  guiDrawGadget(view);
}

// The colour requester for one of the style's colours; true when one was chosen.
bool chooseColour(UtStyle* style, int32_t offset, int32_t mode) {
  UreqPaletteRecord p{};
  p.mode = mode;
  p.colour = wordAt(style, offset);
  p.extra = mode == kUreqPaletteLine ? kUreqPaletteLineExtra : 0;
  // A requester that failed and one that was cancelled are treated alike: the style keeps its
  // colour.
  if (ureqPaletteRequest(&p) != 0 || p.chosen != 1) return false;
  putWordAt(style, offset, p.colour);
  return true;
}

// Turns the YUVA word into the swatch's ARGB, moving alpha from the lowest byte to the top. Alpha
// is raised to at least 0x40, so the colour of a shadow that is off can still be seen: 0 gives
// 0x40, while 153 stays 0x99.
uint32_t swatchColour(const UtStyle* style, int32_t offset) {
  const uint32_t yuva = wordAt(style, offset);
  return (ugYUV2ARGB_ColorBoost(yuva) & 0xFFFFFFu) | std::max<uint32_t>(yuva & 0xFF, 0x40) << 24;
}

}  // namespace

// A cancel returns 0 with kUtStyleCancelled in resultFlags; on -1 resultFlags is not written.
int32_t utStyleRequest(UtStyleRequest* request) {
  if (!request || !request->style) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "utStyleRequest without a style");
    return -1;
  }
  StyleEdit edit{*request->style, wordAt(request->style, kUtStyleShadowColourOffset) & 0xFF};
  if (edit.shadowAlpha == 0) edit.shadowAlpha = kDefaultShadowAlpha;

  const GuiMetrics m = guiMetrics();
  const int32_t gw = guiUnitsGadgetWidth(32);
  const int32_t width = 20 * gw / 2 + 2 * m.margin;
  const int32_t previewHeight = 4 * m.rowHeight;
  const int32_t height = 2 * m.margin + previewHeight + 3 * (m.rowHeight + 2 * m.gap);
  HostDialog d;
  if (!hostDialogOpen(&d, "style", u"Text style", width, height, DialogButtons::kOkCancel)) return -1;
  GuiGadget* view = hostAddPicture(&d, {m.margin, m.margin, width - 2 * m.margin, previewHeight});
  const int32_t x = m.margin + 4 * gw;
  // Each row takes its height plus two gaps, as the dialog's height assumes, so one margin remains
  // below the third.
  auto rowY = [&](int32_t n) { return m.margin + previewHeight + 2 * m.gap + n * (m.rowHeight + 2 * m.gap); };
  UgGadExt* ext = ugAllocGadExt();
  GuiGadget* face = hostAddSwatch(&d, {x, rowY(0), 3 * gw, m.rowHeight}, swatchColour(&edit.style, kUtStyleFaceColourOffset));
  if (face) face->label = u"Face colour";
  if (ext) ext->label = u"Shadow";
  const bool shadowOn = (wordAt(&edit.style, kUtStyleShadowColourOffset) & 0xFF) != 0;
  const UgElementHandle shadowBox = ugAddCheckBox(d.panel, x, rowY(1), gw, m.rowHeight, shadowOn ? 1 : 0, 0, ext);
  ugFreeGadExt(ext);
  GuiGadget* shadow = hostAddSwatch(&d, {x, rowY(2), 3 * gw, m.rowHeight}, swatchColour(&edit.style, kUtStyleShadowColourOffset));
  if (shadow) shadow->label = u"Shadow colour";
  // Brings everything visible in line with edit.style. The shadow swatch is disabled while its
  // alpha is 0.
  auto refresh = [&] {
    if (face) face->colour = swatchColour(&edit.style, kUtStyleFaceColourOffset), guiDrawGadget(face);
    if (shadow) {
      shadow->colour = swatchColour(&edit.style, kUtStyleShadowColourOffset);
      shadow->disabled = (wordAt(&edit.style, kUtStyleShadowColourOffset) & 0xFF) == 0;
      guiDrawGadget(shadow);
    }
    drawSample(view, request, &edit.style);
  };
  // Draws the sample once before the first message arrives.
  refresh();

  DialogSteps steps;
  steps.gadget = [&](const UgMessage& msg) {
    const UgElementHandle e = msg.gadget.element;
    const uint32_t shadowWord = wordAt(&edit.style, kUtStyleShadowColourOffset);
    if (face && e == face->handle) chooseColour(&edit.style, kUtStyleFaceColourOffset, kUreqPaletteArea);
    // Picking opacity 0 turns the shadow off but stores strength 1, so ticking the box later still
    // gives an alpha that counts as on.
    if (shadow && e == shadow->handle && chooseColour(&edit.style, kUtStyleShadowColourOffset, kUreqPaletteLine))
      edit.shadowAlpha = std::max<uint32_t>(1, wordAt(&edit.style, kUtStyleShadowColourOffset) & 0xFF);
    // Only the alpha byte changes and the colour survives: 0x10808099 becomes 0x10808000 when
    // unticked, and 0x10808099 again when ticked with strength 0x99.
    if (e == shadowBox)
      putWordAt(&edit.style, kUtStyleShadowColourOffset,
                (shadowWord & 0xFFFFFF00u) | (msg.gadget.value == 1 ? edit.shadowAlpha : 0));
    refresh();
    return false;
  };
  // style FACE SHADOW on|off, colours as RRGGBBAA
  steps.answer = [&](const GuiAnswer& scripted) {
    uint32_t faceRgba = 0, shadowRgba = 0;
    // All three arguments are checked before either colour is written, so a malformed answer
    // leaves the edit as it was.
    if (scripted.verb != "style" || scripted.args.size() != 3 || !hostParseRgba(scripted.args[0], &faceRgba) ||
        !hostParseRgba(scripted.args[1], &shadowRgba) || (scripted.args[2] != "on" && scripted.args[2] != "off"))
      return false;
    // Off is expressed as alpha 0, so it has to be cleared before the conversion to YUVA.
    if (scripted.args[2] == "off") shadowRgba &= 0xFFFFFF00u;
    putWordAt(&edit.style, kUtStyleFaceColourOffset, ugRGB2YUV(faceRgba));
    putWordAt(&edit.style, kUtStyleShadowColourOffset, ugRGB2YUV(shadowRgba));
    return true;
  };
  const bool confirmed = hostRunDialog(&d, steps);
  hostDialogClose(&d);
  if (confirmed) *request->style = edit.style;
  request->resultFlags = confirmed ? 0 : kUtStyleCancelled;
  return 0;
}
