// The value panel of a move, size or rotate drag: the picture toggle, the snap toggle
// of that drag and the dragged value as text.
#include <cmath>
#include <cstdlib>

#include "composition.h"
#include "host/res.h"
#include "host/ug.h"
#include "montavo3.h"
#include "panel/aux_panel_frame.h"
#include "panel/aux_panels.h"

namespace {

constexpr int32_t kPictureImage = 111;
constexpr int32_t kSnapImage = 99;

// The buffer behind text must hold at least kUgValueTextLength characters, because that limit is
// passed to sxprintf here and in the other formatters.
void formatPosition(XChar* text, int32_t x, int32_t y) {
  sxprintf(text, kUgValueTextLength, "%ld, %ld", static_cast<long>(x), static_cast<long>(y));
}

void formatSize(XChar* text, int32_t w, int32_t h) {
  sxprintf(text, kUgValueTextLength, u"%ld\u00D7%ld", static_cast<long>(w), static_cast<long>(h));
}

// Hundredths of a degree, rounded; a negative angle above -1 keeps its minus sign.
void formatAngle(XChar* text, double angle) {
  // A non-finite angle reads as 0.00. An angle of -0.5 gives -50 hundredths, so whole is 0 and
  // part 50; integer 0 carries no sign, which is why the format with a literal minus is chosen. At
  // -12.34 whole is -12 and brings its own sign.
  long hundredths = std::isfinite(angle) ? std::lround(angle * 100.0) : 0;
  // 359.996 rounds to 36000 and would read as a full turn, so it is held at 359.99. Angles of 360
  // or more are left as they are.
  if (angle < 360.0 && hundredths >= 36000) hundredths = 35999;  // never shows 360.00
  const long whole = hundredths / 100, part = std::labs(hundredths % 100);
  sxprintf(text, kUgValueTextLength, hundredths < 0 && whole == 0 ? u"-%ld.%02ld\u00B0" : u"%ld.%02ld\u00B0",
           whole, part);
}

void formatValue(XChar* text, const Keyframe* key, int32_t kind) {
  if (kind == kDragSize) formatSize(text, key->width, key->height);
  else if (kind == kDragAngle) formatAngle(text, key->angle);
  else formatPosition(text, key->x, key->y);
}

// Any kind other than size or angle counts as a move, as in formatValue and valueText. The three
// must keep the same fallback, or toggle, text and gadget would belong to different drags.
int32_t snapOption(const Composition& c, int32_t kind) {
  if (kind == kDragSize) return c.sizeGridOn;
  if (kind == kDragAngle) return c.angleSnapOn;
  return c.gridOn;
}

UgElementHandle* valueText(AuxPanelGadgets* g, int32_t kind) {
  if (kind == kDragSize) return &g->sizeText;
  if (kind == kDragAngle) return &g->angleText;
  return &g->positionText;
}

UgElementHandle addToggle(OperatorState* state, UgPanel* panel, int32_t x, int32_t number,
                          bool selected, uint32_t key) {
  const AuxPanelLayout l = auxPanelLayout();
  const ResImage* image = resGetImage(state->editor.images, number);
  UgGadExt* ext = ugAllocGadExt();
  // Without an extension the toggle is still made, only with no image set for its selected state.
  if (ext) ext->selectedImage = image;
  const UgElementHandle toggle =
      ugAddImageButton(panel, x, l.margin, l.gadgetWidth, l.rowHeight, image,
                       kUgImageButtonToggle | (selected ? kUgGadgetSelected : 0), ext);
  ugFreeGadExt(ext);
  ugChangeElement(panel, toggle, kUgAttrShortcut, key, 0);
  return toggle;
}

}  // namespace

// Returns 0, or -1 when the panel cannot be created, in which case no editor state has been
// touched. Layer and key are read unchecked, so both must exist.
int32_t openValuePanel(OperatorState* state, const UreqRequest*, int32_t atBottom, int32_t kind,
                       Layer* layer, Keyframe* key) {
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  XChar text[kUgValueTextLength];
  // The column is measured from a wide sample, not from the current value, so it need not grow
  // while the drag changes the number. Angles use the position sample.
  if (kind == kDragSize) formatSize(text, 10000, 10000);
  else formatPosition(text, 10000, 10000);
  const AuxPanelLayout l = auxPanelLayout();
  int32_t column = ugTextLength(text) + 2 * ugConvertWidth(4);
  // Rounds the width up to an even number: 101 becomes 102, 102 stays.
  column += column % 2;
  UgPanel* panel = createAuxPanel(state, column + 2 * (l.gadgetWidth + l.gap), atBottom);
  if (!panel) {
    ugEnableRefresh(monitor);
    return -1;
  }
  EditorState& e = state->editor;
  e.valuePanel = panel;
  AuxPanelGadgets& g = e.gadgets.aux;
  int32_t x = l.margin;
  // The toggle is selected while the picture is hidden, hence the negation.
  g.pictureToggle = addToggle(state, panel, x, kPictureImage, !isSet(layer->showPicture), 'b');
  x += l.gadgetWidth + l.gap;
  g.snapToggle = addToggle(state, panel, x, kSnapImage, isSet(snapOption(state->composition, kind)), 'r');
  x += l.gadgetWidth + l.gap;
  formatValue(text, key, kind);
  *valueText(&g, kind) = ugAddTextGadget(panel, x, l.margin, column, l.rowHeight, text,
                                         kUgTextValueField, nullptr);
  ugEnableRefresh(monitor);
  return 0;
}

void showDragValue(OperatorState* state, const Keyframe* key, int32_t kind) {
  EditorState& e = state->editor;
  // openValuePanel stores only the handle of the kind it was opened with, so kind must be the same
  // here for the text to be found.
  const UgElementHandle text = *valueText(&e.gadgets.aux, kind);
  if (!e.valuePanel || !text || !key) return;
  XChar value[kUgValueTextLength];
  formatValue(value, key, kind);
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  ugChangeElement(e.valuePanel, text, kUgAttrText, reinterpret_cast<intptr_t>(value), 1);
  ugEnableRefresh(monitor);
}
