// Adding the control panel's gadgets: each takes the room of its label on the row,
// is made with its flags, then gets its shortcut key and help text.
#include "panel/gadget_builder.h"

#include <algorithm>
#include <vector>

#include "montavo3.h"

namespace {

// Lays gadgets along a GadgetRow, using its x as a cursor. An adder first lets takeLabelRoom move
// x past the label, then creates the gadget there and hands the handle to finish, which moves x on
// and sets shortcut and help. Rows of one build share the extension, so what is set in it for one
// gadget has to be cleared before the next is made. The page and tab area sizes are computed from
// the same PanelMetrics the rows use, so frame and contents agree.
constexpr int32_t kPageRows = 3;
constexpr int32_t kTabAreaGadgets = 24;

// The label goes into the room before the gadget; the toolkit draws it from the end
// of the gadget before it up to a gap before this one.
void takeLabelRoom(GadgetRow& row, const GadgetTraits& traits) {
  // A label number of 0 leaves the extension alone, so a label that columnLabel has put there
  // still reaches the gadget. Without an extension no room is taken either.
  if (!traits.label || !row.ext) return;
  const XChar* label = editorText(row.state, traits.label);
  if (!label) return;
  row.ext->label = label;
  // A text of 40 pixels with a gap of 2 moves the gadget 44 pixels to the right.
  row.x += ugTextLength(label) + 2 * row.m.gap;
}

// Shortcut and help, then the row moves past the gadget and the extension is ready
// for the next one.
UgElementHandle finish(GadgetRow& row, const GadgetTraits& traits, UgElementHandle handle,
                       int32_t width) {
  // The adders pass the creating call as an argument, so the gadget already exists here, made with
  // the extension's values and the old x. Clearing them any earlier would lose the label.
  if (row.ext) {
    row.ext->label = nullptr;
    row.ext->valueTextWidth = 0;
    row.ext->selectedImage = nullptr;
  }
  // The row moves on even when no gadget could be made, so the ones after it keep their places.
  row.x += width + row.m.gap;
  if (handle == kUgNoElement) return handle;
  if (traits.key) ugChangeElement(row.panel, handle, kUgAttrShortcut, traits.key, 0);
  if (traits.help) {
    ugChangeElement(row.panel, handle, kUgAttrHelpTable,
                    reinterpret_cast<intptr_t>(row.state->editor.strings), 0);
    ugChangeElement(row.panel, handle, kUgAttrHelpNumber, traits.help, 0);
  }
  return handle;
}

// A slider whose range holds one value offers nothing to choose.
uint32_t sliderFlags(const GadgetTraits& traits, const SliderRange& range) {
  // Equal limits (5 to 5) and reversed ones (5 to 3) both disable the slider.
  return traits.flags | kUgSliderValueText | (range.minimum >= range.maximum ? kUgGadgetDisabled : 0u);
}

int32_t popupWidth(const PanelMetrics& m, int32_t widestEntry) {
  // The entry's padding at both sides, then the chevron and its gap.
  return widestEntry + ugGetFontHeightMonitor(ugGetDefaultMonitor()) + 6 * m.gap;
}

}  // namespace

PanelMetrics panelMetrics() {
  PanelMetrics m;
  m.gadgetWidth = ugConvertGadgetWidth(32);
  m.gap = ugConvertWidth(2);
  m.margin = ugConvertWidth(6);
  m.wideMargin = ugConvertWidth(20);
  m.verticalMargin = ugConvertHeight(10);
  m.rowHeight = ugGetFontHeightMonitor(ugGetDefaultMonitor()) + ugGetAddHeight() + 4;
  return m;
}

// Rows count from 0. With margin 6, row height 20 and gap 2, row 2 starts at 6 + 2 * 22 = 50 and
// ends at 70; pageHeight gives 12 + 60 + 4 = 76, which leaves the margin of 6 below it.
int32_t pageRowY(const PanelMetrics& m, int32_t row) {
  return m.margin + row * (m.rowHeight + m.gap);
}

int32_t pageHeight(const PanelMetrics& m) {
  return 2 * m.margin + kPageRows * m.rowHeight + (kPageRows - 1) * m.gap;
}

// With margin 6, gadget width 32 and gap 2 this is 12 + 768 + 46 = 826.
int32_t tabAreaWidth(const PanelMetrics& m) {
  return 2 * m.margin + kTabAreaGadgets * m.gadgetWidth + (kTabAreaGadgets - 1) * m.gap;
}

int32_t timeCodeTextWidth() {
  // Measures a row of zeros in the layout of the host's current time code type, so the result has
  // to be asked for again when that type changes.
  const XChar* widest = ugGetTimeCodeType() == kUgTimeCodeCompact ? u"000.00:00" : u"00:00:00:00";
  return ugTextLength(widest) + 2 * ugConvertWidth(4) + ugConvertWidth(6);
}

const XChar* editorText(const OperatorState* state, int32_t number) {
  return resGetString(state->editor.strings, number);
}

const ResImage* editorImage(const OperatorState* state, int32_t number) {
  return resGetImage(state->editor.images, number);
}

// ugConvertWidth(2) is also the gap of PanelMetrics, so the column adds the same two gaps as
// takeLabelRoom: labels of 40 and 55 pixels with a gap of 2 give 59.
int32_t labelColumnWidth(const OperatorState* state, std::initializer_list<int32_t> numbers) {
  int32_t widest = 0;
  for (int32_t n : numbers) widest = std::max(widest, ugTextLength(editorText(state, n)));
  return widest + 2 * ugConvertWidth(2);
}

void skip(GadgetRow& row, int32_t pixels) { row.x += pixels; }
void alignTo(GadgetRow& row, int32_t x) { row.x = x; }

// Call this directly before the adder, because finish clears the label after the next gadget. That
// gadget's traits must keep label 0, or takeLabelRoom would replace the text and push the gadget
// out of its column.
void columnLabel(GadgetRow& row, int32_t label, int32_t x) {
  if (row.ext) row.ext->label = editorText(row.state, label);
  row.x = x;
}

UgElementHandle imageButton(GadgetRow& row, const GadgetTraits& traits, const ResImage* image,
                            const ResImage* selectedImage) {
  takeLabelRoom(row, traits);
  if (row.ext) row.ext->selectedImage = selectedImage;
  const int32_t w = row.m.gadgetWidth;
  return finish(row, traits,
                ugAddImageButton(row.panel, row.x, row.y, w, row.m.rowHeight, image, traits.flags,
                                 row.ext),
                w);
}

UgElementHandle checkBox(GadgetRow& row, const GadgetTraits& traits, int32_t checked) {
  takeLabelRoom(row, traits);
  const int32_t w = row.m.gadgetWidth;
  return finish(row, traits,
                ugAddCheckBox(row.panel, row.x, row.y, w, row.m.rowHeight, checked == 1 ? 1 : 0,
                              traits.flags, row.ext),
                w);
}

UgElementHandle numberSlider(GadgetRow& row, const GadgetTraits& traits, int32_t width,
                             const SliderRange& range, int32_t value, const XChar* format) {
  takeLabelRoom(row, traits);
  return finish(row, traits,
                ugAddSlider(row.panel, row.x, row.y, width, row.m.rowHeight, range.minimum,
                            range.maximum, value, format, nullptr, sliderFlags(traits, range),
                            row.ext),
                width);
}

// The format stays null and the callback writes the frames as time code, the reverse of
// numberSlider.
UgElementHandle timeSlider(GadgetRow& row, const GadgetTraits& traits, int32_t width,
                           const SliderRange& range, int32_t value) {
  takeLabelRoom(row, traits);
  if (row.ext) row.ext->valueTextWidth = timeCodeTextWidth();
  return finish(row, traits,
                ugAddSlider(row.panel, row.x, row.y, width, row.m.rowHeight, range.minimum,
                            range.maximum, value, nullptr, ugSliderCallbackFramesTime,
                            sliderFlags(traits, range), row.ext),
                width);
}

UgElementHandle textPopup(GadgetRow& row, const GadgetTraits& traits,
                          std::initializer_list<int32_t> entries, int32_t index) {
  takeLabelRoom(row, traits);
  std::vector<UgPopupEntry> list;
  int32_t widest = 0;
  for (int32_t n : entries) {
    const XChar* text = editorText(row.state, n);
    // A missing text still gets an empty entry, so the entries after it keep their index.
    list.push_back({text ? text : u"", nullptr});
    widest = std::max(widest, ugTextLength(text));
  }
  const int32_t w = popupWidth(row.m, widest);
  return finish(row, traits,
                ugAddPopup(row.panel, row.x, row.y, w, row.m.rowHeight, list.data(),
                           static_cast<int32_t>(list.size()), index, traits.flags, row.ext),
                w);
}

// The entries carry a picture and no text; images must hold at least count pointers.
UgElementHandle imagePopup(GadgetRow& row, const GadgetTraits& traits, const ResImage* const* images,
                           int32_t count, int32_t index) {
  takeLabelRoom(row, traits);
  std::vector<UgPopupEntry> list;
  for (int32_t i = 0; i < count; ++i) list.push_back({nullptr, images[i]});
  const int32_t w = 2 * row.m.gadgetWidth;
  return finish(row, traits,
                ugAddPopup(row.panel, row.x, row.y, w, row.m.rowHeight, list.data(), count, index,
                           traits.flags, row.ext),
                w);
}

UgElementHandle textButton(GadgetRow& row, const GadgetTraits& traits, int32_t text) {
  takeLabelRoom(row, traits);
  const XChar* t = editorText(row.state, text);
  // Short texts still get two gadget widths. With gadget width 32 and gap 2, a text of 40 pixels
  // needs 48 and gets 64, while one of 70 gets 78.
  const int32_t w = std::max(row.m.gadgetWidth * 2, ugTextLength(t) + 4 * row.m.gap);
  return finish(row, traits,
                ugAddTextButton(row.panel, row.x, row.y, w, row.m.rowHeight, t, traits.flags, row.ext),
                w);
}

UgElementHandle valueText(GadgetRow& row, const GadgetTraits& traits, int32_t width, const XChar* text) {
  takeLabelRoom(row, traits);
  return finish(row, traits,
                ugAddTextGadget(row.panel, row.x, row.y, width, row.m.rowHeight, text,
                                traits.flags | kUgTextValueField, row.ext),
                width);
}

// The width comes from the caller and does not depend on the text or maxLength, so a long text
// does not shift the gadgets after it.
UgElementHandle stringField(GadgetRow& row, const GadgetTraits& traits, int32_t width,
                            const XChar* text, int32_t maxLength) {
  takeLabelRoom(row, traits);
  return finish(row, traits,
                ugAddStringGadget(row.panel, row.x, row.y, width, row.m.rowHeight, text, maxLength,
                                  traits.flags, row.ext),
                width);
}
