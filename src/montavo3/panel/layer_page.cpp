// Tab 2, the layer and its caption: adding, deleting and copying layers, the source,
// the layer's blend and picture, and the caption's text, place, font, style and size.
#include "montavo3.h"
#include "panel/gadget_state.h"
#include "panel/tab_pages.h"

namespace {

// Builds the layer tab in two parts: a column of three layer buttons on the page itself, and right
// of a dividing line a second panel with the source, caption and look rows. Both parts store their
// handles in the same page record, which updateLayerTab uses right after the build to refine the
// enabled states. Positions in the second panel count from its own left edge, so widths taken from
// the page must be converted.
constexpr int32_t kCaptionPlaceImages[] = {33, 21, 23, 25, 27};  // GUI: centre, above, right, below, left

}  // namespace

// Without a current layer only the add button is enabled; the rest are made disabled so that their
// handles exist for the updater.
void buildLayerPage(const PageBuild& b) {
  OperatorState* state = b.state;
  const Layer* layer = state->composition.currentLayer;
  const uint32_t off = layer ? 0 : kUgGadgetDisabled;
  TabPageGadgets& g = state->editor.gadgets.page;

  GadgetRow add = pageRow(b, 0);
  g.addLayerButton = imageButton(add, {.key = 0xE009, .help = 100}, editorImage(state, 65));
  GadgetRow remove = pageRow(b, 1);
  g.deleteLayerButton = imageButton(remove, {.key = 0xE002, .help = 101, .flags = off}, editorImage(state, 66));
  GadgetRow copy = pageRow(b, 2);
  g.copyLayerButton = imageButton(copy, {.key = 'c', .help = 102, .flags = off}, editorImage(state, 37));
  // A line between the layer buttons and the layer's settings, which stand on a panel
  // of their own so that their labels start right of the line.
  const int32_t line = pageColumn(b, b.m.margin, 1) + b.m.gap;
  ugDrawBoxNew(b.page, line, b.m.margin, 1, pageHeight(b.m) - 2 * b.m.margin, kUgBoxStyleFrame,
               kUgBoxShadeFrame);
  // The settings start one gap after the one-pixel line. With margin 5, gadget width 20 and gap 4
  // the line is at 33 and left is 38.
  const int32_t left = line + 1 + b.m.gap;
  UgPanel* settings = ugCreatePanel(b.page, left, 0, tabAreaWidth(b.m) - left, pageHeight(b.m), 0, 0);
  // If the panel cannot be made, the three layer buttons remain and the settings' handles stay as
  // buildPageOfTab reset them.
  if (!settings) return;
  const PageBuild rest{state, settings, b.ext, b.m};
  const int32_t column = b.m.margin + labelColumnWidth(state, {103, 119, 113});

  GadgetRow source = pageRow(rest, 0);
  columnLabel(source, 103, column);
  g.sourceTypePopup = textPopup(source, {.key = 't', .flags = off}, {104, 105, 106, 107, 108},
                                layer ? layer->sourceType - 1 : 0);
  g.layerSourceButton = imageButton(source, {.key = 0x10074, .help = layerSourceHelp(layer ? layer->sourceType : 0), .flags = off},
                                    editorImage(state, 67));
  g.screenBlendBox = checkBox(source, {.label = 120, .key = 'm', .flags = off}, layer ? layer->screenBlend : 0);
  // The box says hide while the layer stores show, so the value is inverted: showPicture 0 gives a
  // checked box.
  g.hidePictureBox = checkBox(source, {.label = 121, .key = 'b', .flags = off},
                              layer && layer->showPicture == 0 ? 1 : 0);

  GadgetRow text = pageRow(rest, 1);
  columnLabel(text, 119, column);
  g.captionTextField = stringField(text, {.key = 'n', .flags = off}, 8 * b.m.gadgetWidth,
                                   layer ? layer->captionText : u"", kCaptionTextChars - 1);
  g.captionOnBox = checkBox(text, {.key = 0x1006E, .help = 117, .flags = off}, layer ? layer->captionOn : 0);
  g.captionFitBox = checkBox(text, {.key = 'd', .help = 118, .flags = off}, layer ? layer->captionFitWidth : 0);
  // A fitted caption is sized by its width in percent, 10 to 200, any other by its size, 10 to
  // 500; range and value must come from the same choice. No layer counts as not fitted and gives
  // 10.
  const bool fitted = layer && layer->captionFitWidth == 1;
  const SliderRange sizeRange = fitted ? kCaptionWidthRange : kCaptionSizeRange;
  const int32_t size = layer ? (fitted ? layer->captionWidthPercent : layer->captionSize) : sizeRange.minimum;
  // The slider takes what is left of the row: subtracting left turns the page's right edge into a
  // settings panel position, then the row's position, the label and two gaps come off.
  g.captionSizeSlider = numberSlider(text, {.label = 116, .key = 'g', .flags = off},
                                     pageRight(b) - left - text.x - ugTextLength(editorText(state, 116)) - 2 * b.m.gap,
                                     sizeRange, size);

  GadgetRow look = pageRow(rest, 2);
  columnLabel(look, 113, column);
  const ResImage* places[5];
  // The table's order is that of captionPosition, which counts from 1: position 3 is entry 2,
  // image 23, right.
  for (int32_t i = 0; i < 5; ++i) places[i] = ugGetGuiResource(kCaptionPlaceImages[i]);
  g.captionPositionPopup = imagePopup(look, {.key = 'p', .flags = off}, places, 5,
                                      layer ? layer->captionPosition - 1 : 0);
  g.fontButton = textButton(look, {.key = 'f', .flags = off}, 114);
  g.styleButton = textButton(look, {.key = 's', .flags = off}, 115);
}
