/*
 * Builds a panel of gadgets row by row on a full-screen request and keeps each handle with a name,
 * so that a handle can be turned back into its name. Opening makes the queue, tables and request
 * first, then the panel. The row functions share one gadget extension whose settings last from one
 * gadget to the next, so each function clears what it set before the next one runs. Closing also
 * serves a failed opening, as it copes with a sample that is only partly made.
 */
#include "gui/sample_panel.h"

#include "host/msgq.h"
#include "host/ug.h"

// Entry i names the button captioned by entry i of texts in requesterRow, so the two lists must
// keep the same order and length.
const char* const kGuiSampleRequesters[10] = {"text", "file", "colour", "crop", "key",
                                              "font", "archives", "style", "scene", "media"};

namespace {

// Fields are initialised in the order they are declared, so a measure may use only those above it.
// With gw 40, gap 4 and margin 12, labels is 120, col1 132, col2 132 + 320 + 16 + 120 = 588 and
// width 588 + 240 + 12 = 840.
struct Layout {
  int32_t gw = ugConvertGadgetWidth(32);
  int32_t row = ugGetFontHeightMonitor(ugGetDefaultMonitor()) + ugGetAddHeight() + 4;
  int32_t gap = ugConvertWidth(2);
  int32_t margin = ugConvertWidth(6);
  int32_t labels = ugConvertGadgetWidth(32) * 3;  // the label columns
  int32_t col1 = margin + labels;
  int32_t col2 = col1 + 8 * gw + 4 * gap + labels;  // the second column's gadgets
  int32_t width = col2 + 6 * gw + margin;           // of the panel
  int32_t y(int32_t line) const { return margin + line * (row + ugConvertWidth(4)); }
};

struct Builder {
  GuiSample* s;
  Layout l;
  UgGadExt* ext;

  // Keeps the order in which gadgets are made, which buttonsRow relies on when it looks one up by
  // index.
  UgElementHandle named(UgElementHandle e, const std::string& name) {
    s->gadgets.push_back({e, name});
    return e;
  }
  void label(const XChar* text) { ext->label = text; }
  // Addresses the sample's main panel, so it suits elements made there and not those on the tab
  // page.
  void help(UgElementHandle e, int32_t number) {
    ugChangeElement(s->panel, e, kUgAttrHelpTable, reinterpret_cast<intptr_t>(s->strings), 0);
    ugChangeElement(s->panel, e, kUgAttrHelpNumber, number, 0);
  }
  void key(UgPanel* p, UgElementHandle e, uint32_t code) { ugChangeElement(p, e, kUgAttrShortcut, code, 0); }
};

void buttonsRow(Builder& b) {
  const Layout& l = b.l;
  UgPanel* p = b.s->panel;
  int32_t x = l.col1;
  const int32_t y = l.y(1);
  b.label(u"Image buttons");
  const int32_t icons[] = {65, 66, 42, 95, 96};
  const char* names[] = {"add", "delete", "play", "undo", "redo"};
  const int32_t helps[] = {100, 101, 65, 61, 62};
  for (int i = 0; i < 5; ++i) {
    UgElementHandle e = b.named(ugAddImageButton(p, x, y, l.gw, l.row, resGetImage(b.s->images, icons[i]), 0, b.ext), names[i]);
    b.help(e, helps[i]);
    // Cleared after the first pass, so that only the first button of the row carries the label.
    b.label(nullptr);
    x += l.gw + l.gap;
  }
  // Index 2 is the play button, because this row is built first. A row built before it would shift
  // the index.
  b.key(p, b.s->gadgets[2].element, 'p');
  b.ext->selectedImage = resGetImage(b.s->images, 104);
  UgElementHandle zoom = b.named(ugAddImageButton(p, x + l.gap * 4, y, l.gw, l.row, resGetImage(b.s->images, 81),
                                                  kUgImageButtonToggle, b.ext), "zoom");
  b.help(zoom, 64);
  b.ext->selectedImage = nullptr;
  // Steps over the four gaps before the zoom button, the button itself and one gap after it.
  x += l.gw + l.gap * 5;
  b.named(ugAddImageButton(p, x, y, l.gw, l.row, resGetImage(b.s->images, 94), kUgGadgetDisabled, b.ext), "save");
}

void checkRow(Builder& b) {
  const Layout& l = b.l;
  UgPanel* p = b.s->panel;
  const int32_t y = l.y(2);
  int32_t x = l.col1;
  b.label(u"Check boxes");
  b.named(ugAddCheckBox(p, x, y, l.gw, l.row, 1, 0, b.ext), "checked");
  b.label(nullptr);
  b.named(ugAddCheckBox(p, x + l.gw + l.gap, y, l.gw, l.row, 0, 0, b.ext), "unchecked");
  b.named(ugAddCheckBox(p, x + 2 * (l.gw + l.gap), y, l.gw, l.row, 1, kUgGadgetDisabled, b.ext), "disabled check");
  // The three choices share group 1 and the first starts checked. The group goes back to 0
  // afterwards so that later gadgets do not join it.
  b.ext->exclusiveGroup = 1;
  const XChar* choices[] = {u"One", u"Two", u"Three"};
  // The three boxes above were placed without moving x, so their space is skipped here, with a
  // wider gap to set the choices apart.
  x += 3 * (l.gw + l.gap) + l.gap * 4;
  for (int i = 0; i < 3; ++i) {
    // Each choice leaves room for its text to the left of its box. With a text 30 wide, gap 4 and
    // gw 40, width is 38, the box starts at x + 42 and the next choice at x + 86.
    const int32_t width = ugTextLength(choices[i]) + 2 * l.gap;
    b.label(choices[i]);
    b.named(ugAddCheckBox(p, x + width + l.gap, y, l.gw, l.row, i == 0 ? 1 : 0, 0, b.ext),
            std::string("choice ") + char('1' + i));
    x += width + l.gw + 2 * l.gap;
  }
  b.ext->exclusiveGroup = 0;
  b.label(nullptr);
}

// Makes the Step slider's start value 8 into 16, and its range of 1 to 50 into 2 to 100.
int32_t twice(int32_t v) { return 2 * v; }

void sliderRows(Builder& b) {
  const Layout& l = b.l;
  UgPanel* p = b.s->panel;
  const int32_t x = l.col1;
  const int32_t w = 8 * l.gw;
  b.label(u"Size");
  UgElementHandle size = b.named(ugAddSlider(p, x, l.y(3), w, l.row, 10, 500, 350, u"%ld", nullptr, kUgSliderValueText, b.ext), "size");
  b.key(p, size, 'g');
  b.label(u"Time");
  // The slider's own callback writes the text for 0, and its measured length plus padding sets the
  // width of the value field. This has to happen before the slider is added with the extension.
  XChar probe[kUgValueTextLength];
  ugSliderCallbackFramesTime(0, probe);
  b.ext->valueTextWidth = ugTextLength(probe) + 2 * ugConvertWidth(4) + ugConvertWidth(6);
  b.named(ugAddSlider(p, x, l.y(4), w, l.row, 0, 249, 60, nullptr, ugSliderCallbackFramesTime, kUgSliderValueText, b.ext), "time");
  b.ext->valueTextWidth = 0;
  b.label(u"Step");
  b.ext->valueCallback = twice;
  b.named(ugAddSlider(p, l.col2, l.y(3), 6 * l.gw, l.row, 1, 50, 8, nullptr, nullptr, kUgSliderCallbackText, b.ext), "step");
  b.ext->valueCallback = nullptr;
  b.label(u"Off");
  b.named(ugAddSlider(p, l.col2, l.y(4), 6 * l.gw, l.row, 0, 100, 30, u"%ld", nullptr, kUgSliderValueText | kUgGadgetDisabled, b.ext), "disabled slider");
  b.label(nullptr);
}

void popupRow(Builder& b) {
  const Layout& l = b.l;
  UgPanel* p = b.s->panel;
  const int32_t y = l.y(5);
  const int32_t x = l.col1;
  const UgPopupEntry fits[] = {{u"Fill", nullptr}, {u"Stretch", nullptr}, {u"Tile", nullptr}};
  b.label(u"Fit");
  b.named(ugAddPopup(p, x, y, 4 * l.gw, l.row, fits, 3, 1, 0, b.ext), "fit");
  UgPopupEntry arrows[8];
  // These entries have an image and no text; the images are resources 21 to 28.
  for (int i = 0; i < 8; ++i) arrows[i] = {nullptr, ugGetGuiResource(21 + i)};
  b.label(u"Direction");
  b.named(ugAddPopup(p, l.col2, y, 2 * l.gw, l.row, arrows, 8, 1, 0, b.ext), "direction");
  b.label(nullptr);
}

void textRow(Builder& b) {
  const Layout& l = b.l;
  UgPanel* p = b.s->panel;
  const int32_t y = l.y(6);
  int32_t x = l.col1;
  b.label(u"Texts");
  b.named(ugAddTextButton(p, x, y, 3 * l.gw, l.row, resGetString(b.s->strings, 114), 0, b.ext), "font button");
  b.label(u"Length");
  b.named(ugAddTextGadget(p, x + 3 * l.gw + 2 * l.gw, y, 3 * l.gw, l.row, u"00:00:10:00", kUgTextValueField, b.ext), "length");
  b.label(u"Caption");
  b.named(ugAddStringGadget(p, l.col2, y, 6 * l.gw, l.row, u"Hello, world", 200, 0, b.ext), "caption");
  b.label(nullptr);
}

void tabRow(Builder& b) {
  const Layout& l = b.l;
  // The page is two rows and three margins high. requesterRow and guiOpenSample repeat this sum to
  // find what lies below the tabs, so all three must change together.
  const int32_t page = 2 * l.row + 3 * l.margin;
  const int32_t w = l.width - 2 * l.margin;
  b.s->tabPanel = ugCreatePanel(b.s->panel, l.margin, l.y(7), w, ugGetTabPanelHeightFromUserHeight(page), kUgPanelTabs, 0);
  // The sample still opens without its tabs; the requester buttons keep their place.
  if (!b.s->tabPanel) return;
  const XChar* tabs[] = {u"Background", u"Layer", u"Look"};
  for (int i = 0; i < 3; ++i)
    b.named(ugAddTextTab(b.s->tabPanel, l.margin + i * (3 * l.gw + l.gap), 0, 3 * l.gw, l.row, tabs[i],
                         (i == 1 ? kUgGadgetSelected : 0) | (i == 2 ? kUgTabLast : 0), b.ext),
            std::string("tab ") + char('1' + i));
  UgPanel* pg = ugGetTabUserPanel(b.s->tabPanel);
  ugDrawBoxNew(pg, l.margin, l.margin, w - 2 * l.margin, page - 2 * l.margin, kUgBoxStyleFrame, kUgBoxShadeFrame);
  b.label(u"Soft edge");
  b.named(ugAddSlider(pg, l.margin + l.labels, l.margin * 2, 8 * l.gw, l.row, 0, 50, 10, u"%ld", nullptr, kUgSliderValueText, b.ext), "soft edge");
  b.label(u"Mask");
  b.named(ugAddCheckBox(pg, l.margin + l.labels, l.margin * 2 + l.row + l.gap * 2, l.gw, l.row, 0, 0, b.ext), "mask");
  b.label(nullptr);
}

void requesterRow(Builder& b) {
  const Layout& l = b.l;
  const int32_t y = l.y(7) + ugGetTabPanelHeightFromUserHeight(2 * l.row + 3 * l.margin) + l.margin;
  const XChar* texts[] = {u"Text…", u"File…", u"Colour…", u"Crop…", u"Key…",
                          u"Fonts…", u"Archives…", u"Style…", u"Scene…", u"Media…"};
  // Ten buttons share what nine gaps leave. With width 840, margin 12 and gap 4, each is (840 - 24
  // - 36) / 10 = 78 wide.
  const int32_t w = (l.width - 2 * l.margin - 9 * l.gap) / 10;
  for (int i = 0; i < 10; ++i) {
    UgElementHandle e = b.named(ugAddTextButton(b.s->panel, l.margin + i * (w + l.gap), y, w, l.row, texts[i], 0, nullptr),
                                std::string(kGuiSampleRequesters[i]) + " requester");
    b.s->requesterButtons.push_back(e);
  }
}

}  // namespace

// Empties the struct without releasing anything, so a sample that is already open must be closed
// before it is opened again.
bool guiOpenSample(GuiSample* s) {
  *s = GuiSample{};
  s->queue = msgQCreate(100, kUgMessageSize, 0);
  s->strings = resLoadStrings("montavo3");
  s->images = resLoadImages("montavo3");
  s->request.width = static_cast<int16_t>(ugGetScreenWidth());
  s->request.height = static_cast<int16_t>(ugGetScreenHeight());
  s->request.queue = s->queue;
  s->request.flags = kUreqFullScreen;
  s->request.title = u"Gadgets";
  if (!s->queue || ureqCreateRequest(&s->request) != 0) {
    guiCloseSample(s);
    return false;
  }
  Layout l;
  const int32_t w = l.width;
  const int32_t h = l.y(7) + ugGetTabPanelHeightFromUserHeight(2 * l.row + 3 * l.margin) + 2 * l.margin + l.row;
  UgRect area;
  ugGetVisibleArea(&area);
  // Holds back the screen so the finished panel appears at once. Nothing may return between here
  // and ugEnableRefresh, or the hold would stay.
  ugDisableRefresh(ugGetDefaultMonitor());
  // Centres the panel and rounds its position down to an even number: (1922 - 840) / 2 is 541,
  // which becomes 540.
  s->panel = ugCreatePanel(s->request.panel, (area.width - w) / 2 / 2 * 2, (area.height - h) / 2 / 2 * 2, w, h,
                           kUgPanelOverlay, kUgPanelOverlay2);
  UgGadExt* ext = ugAllocGadExt();
  if (s->panel && ext) {
    ugBoxText(s->panel, l.margin, l.margin, w - 2 * l.margin, l.row, u"Every gadget kind of the toolkit", 0);
    Builder b{s, l, ext};
    buttonsRow(b);
    checkRow(b);
    sliderRows(b);
    popupRow(b);
    textRow(b);
    tabRow(b);
    requesterRow(b);
  }
  ugFreeGadExt(ext);
  ugEnableRefresh(ugGetDefaultMonitor());
  if (!s->panel) {
    guiCloseSample(s);
    return false;
  }
  return true;
}

// The request goes before the queue because it points to it. The final reset means a second call
// finds neither to delete.
void guiCloseSample(GuiSample* s) {
  if (s->request.panel) ureqDeleteRequest(&s->request);
  if (s->queue) msgQDelete(s->queue);
  resFreeStrings(s->strings);
  resFreeImages(s->images);
  *s = GuiSample{};
}

std::string guiSampleName(const GuiSample& s, UgElementHandle element) {
  for (const GuiSample::Named& n : s.gadgets)
    if (n.element == element) return n.name;
  return {};
}
