// What the control panel's builders share: the host's layout metrics, the editor's
// texts and pictures by number, and adding a gadget along a row together with its
// label, shortcut key, help text and flags.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "host/res.h"
#include "host/ug.h"
#include "panel/slider_ranges.h"

struct OperatorState;

// Pixel sizes of the panel, all from the host's metrics.
struct PanelMetrics {
  int32_t gadgetWidth;  // one image button
  int32_t gap;          // between gadgets and between rows
  int32_t margin;       // inside a frame
  int32_t wideMargin;   // between the tab area and the button groups; from the screen edge
  int32_t verticalMargin;
  int32_t rowHeight;
};
PanelMetrics panelMetrics();

// The tab page holds three rows of gadgets; the tab area is 24 gadget widths and 23
// gaps wide inside its margins.
int32_t pageRowY(const PanelMetrics& m, int32_t row);
int32_t pageHeight(const PanelMetrics& m);
int32_t tabAreaWidth(const PanelMetrics& m);
// The width a time-code slider keeps for its value text.
int32_t timeCodeTextWidth();

// A text of the editor's string table (null when it has none) and a picture of its
// image table.
const XChar* editorText(const OperatorState* state, int32_t number);
const ResImage* editorImage(const OperatorState* state, int32_t number);
// Left-aligned row labels take the widest of these texts and a gap.
int32_t labelColumnWidth(const OperatorState* state, std::initializer_list<int32_t> numbers);

// How a gadget is made besides its content: the string numbers of its label (left of
// it, taking room on the row) and of its help text, its shortcut key code with its
// qualifier bits, and its flags.
struct GadgetTraits {
  int32_t label = 0;
  uint32_t key = 0;
  int32_t help = 0;
  uint32_t flags = 0;
};

// Gadgets placed from left to right on one row of a panel. The extension is shared by
// a whole build; the label and value width set for one gadget are cleared after it.
struct GadgetRow {
  OperatorState* state;
  UgPanel* panel;
  UgGadExt* ext;  // may be null: the gadgets are then made without labels
  PanelMetrics m;
  int32_t x, y;
};

// Moves the row on by that many pixels.
void skip(GadgetRow& row, int32_t pixels);
// Puts the next gadget at x (relative to the panel), as in a column.
void alignTo(GadgetRow& row, int32_t x);
// Puts the next gadget at x with the label before it, right of the row's start: the
// labels of a column of rows then line up on the left and their gadgets on the right.
void columnLabel(GadgetRow& row, int32_t label, int32_t x);

// The pieces of one gadget each adder uses: its label's room is taken first, then the
// gadget is made at the row's place and the row moves on past it.
UgElementHandle imageButton(GadgetRow& row, const GadgetTraits& traits, const ResImage* image,
                            const ResImage* selectedImage = nullptr);
UgElementHandle checkBox(GadgetRow& row, const GadgetTraits& traits, int32_t checked);
// A slider showing its value with a decimal format (a printf format of one long).
UgElementHandle numberSlider(GadgetRow& row, const GadgetTraits& traits, int32_t width,
                             const SliderRange& range, int32_t value, const XChar* format = u"%ld");
// A slider showing its value as time code.
UgElementHandle timeSlider(GadgetRow& row, const GadgetTraits& traits, int32_t width,
                           const SliderRange& range, int32_t value);
// A popup of texts (string numbers), as wide as its longest entry needs.
UgElementHandle textPopup(GadgetRow& row, const GadgetTraits& traits,
                          std::initializer_list<int32_t> entries, int32_t index);
// A popup of pictures, two gadget widths wide.
UgElementHandle imagePopup(GadgetRow& row, const GadgetTraits& traits, const ResImage* const* images,
                           int32_t count, int32_t index);
// A text button as wide as its text needs.
UgElementHandle textButton(GadgetRow& row, const GadgetTraits& traits, int32_t text);
// A value field of the given width.
UgElementHandle valueText(GadgetRow& row, const GadgetTraits& traits, int32_t width, const XChar* text);
UgElementHandle stringField(GadgetRow& row, const GadgetTraits& traits, int32_t width,
                            const XChar* text, int32_t maxLength);
