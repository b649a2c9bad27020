// Tab 3, the look: border, shadow, mask and soft edge, and copying a look between
// layers.
#include "montavo3.h"
#include "panel/gadget_state.h"
#include "panel/tab_pages.h"

namespace {

// Builds one row each for the border, the shadow and the mask with soft edge, filling the page
// record with handles and taking the first values from the current layer. Columns are worked out
// once, from the widest of the three labels, and reused by the rows. The on and off switches are
// only shown here; updateLookTab, which buildPage runs next, makes the other controls depend on
// them.
constexpr int32_t kFirstDirectionImage = 21;  // GUI arrows: up, up-right, ... up-left

}  // namespace

// With a layer, nearly all gadgets start enabled even if their switch is off; without one they are
// made disabled, with neutral values.
void buildLookPage(const PageBuild& b) {
  OperatorState* state = b.state;
  const Layer* layer = state->composition.currentLayer;
  const uint32_t off = layer ? 0 : kUgGadgetDisabled;
  TabPageGadgets& g = state->editor.gadgets.page;
  const int32_t column = b.m.margin + labelColumnWidth(state, {150, 155, 157});
  // The sliders of the border and the shadow line up.
  const int32_t sliders = pageColumn(b, column, 9);

  GadgetRow border = pageRow(b, 0);
  columnLabel(border, 150, column);
  g.borderBox = checkBox(border, {.key = 'b', .flags = off}, layer ? layer->borderOn : 0);
  g.borderTypePopup = textPopup(border, {.key = 0x20062, .flags = off}, {151, 152},
                                layer ? layer->borderType - 1 : 0);
  const int32_t borderHelp = borderSourceHelp(layer ? layer->borderType : 2);
  g.borderSourceButton = imageButton(border, {.key = 0x10062, .help = borderHelp, .flags = off},
                                     editorImage(state, 67));
  alignTo(border, sliders);
  // The range starts at 1, so its minimum rather than 0 is the value without a layer; the same
  // holds for the shadow distance. Blur and soft edge start at 0.
  g.borderWidthSlider = numberSlider(border, {.key = 'm', .flags = off}, 5 * b.m.gadgetWidth,
                                     kBorderWidthRange, layer ? layer->borderWidth : kBorderWidthRange.minimum,
                                     u"%ld%%");

  GadgetRow shadow = pageRow(b, 1);
  columnLabel(shadow, 155, column);
  g.shadowBox = checkBox(shadow, {.key = 's', .flags = off}, layer ? layer->shadowOn : 0);
  g.shadowColourButton = imageButton(shadow, {.key = 0x80010073, .help = 156, .flags = off},
                                     editorImage(state, 67));
  g.shadowOpacityBox = checkBox(shadow, {.key = 0x40010061, .help = 166, .flags = off},
                                layer ? layer->shadowFollowsOpacity : 0);
  const ResImage* directions[8];
  // Eight consecutive images, 21 to 28, match shadowDirection 1 to 8: direction 3 is entry 2,
  // image 23.
  for (int32_t i = 0; i < 8; ++i) directions[i] = ugGetGuiResource(kFirstDirectionImage + i);
  g.shadowDirectionPopup = imagePopup(shadow, {.key = 'd', .flags = off}, directions, 8,
                                      layer ? layer->shadowDirection - 1 : 0);
  alignTo(shadow, sliders);
  g.shadowDistanceSlider = numberSlider(shadow, {.key = 'n', .flags = off}, 5 * b.m.gadgetWidth,
                                        kShadowDistanceRange,
                                        layer ? layer->shadowDistance : kShadowDistanceRange.minimum);
  g.shadowBlurSlider = numberSlider(shadow, {.key = 'o', .flags = off}, 5 * b.m.gadgetWidth,
                                    kShadowBlurRange, layer ? layer->shadowBlur : 0);

  GadgetRow mask = pageRow(b, 2);
  columnLabel(mask, 157, column);
  g.maskBox = checkBox(mask, {.key = 'f', .flags = off}, layer ? layer->maskOn : 0);
  g.maskSourceButton = imageButton(mask, {.key = 0x10066, .help = 158, .flags = off}, editorImage(state, 67));
  // Unlike the sliders above, this one has a label, so the row starts further left by the label's
  // length and two gaps. A label 60 wide with gap 4 starts it 68 before the sliders' column.
  alignTo(mask, sliders - ugTextLength(editorText(state, 159)) - 2 * b.m.gap);
  g.softEdgeSlider = numberSlider(mask, {.label = 159, .key = 'p', .flags = off}, 5 * b.m.gadgetWidth,
                                  kSoftEdgeRange, layer ? layer->softEdge : 0);
  alignTo(mask, pageRight(b) - 2 * b.m.gadgetWidth - b.m.gap);
  g.copyLookButton = imageButton(mask, {.key = 0x80020063, .help = 160, .flags = off}, editorImage(state, 101));
  // Pasting needs both a layer to receive the look and a filled clipboard. updateLookTab does not
  // touch this button, so the state set here is the one the page opens with.
  const uint32_t paste = layer && state->editor.lookClipboardFull == 1 ? 0 : kUgGadgetDisabled;
  g.pasteLookButton = imageButton(mask, {.key = 0x40020076, .help = 161, .flags = paste}, editorImage(state, 102));
}
