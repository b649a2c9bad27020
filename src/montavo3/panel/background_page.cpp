// Tab 1, the background: its kind and source, and how an image fills the frame.
#include "montavo3.h"
#include "panel/tab_pages.h"
#include "preview/preview_background.h"

void buildBackgroundPage(const PageBuild& b) {
  OperatorState* state = b.state;
  const Composition& c = state->composition;
  TabPageGadgets& g = state->editor.gadgets.page;
  const int32_t column = b.m.margin + labelColumnWidth(state, {400, 406});

  GadgetRow source = pageRow(b, 0);
  columnLabel(source, 400, column);
  g.backgroundTypePopup = c.storyboardUse == 1
                              ? textPopup(source, {.key = 't'}, {401, 402, 403, 404, 405}, c.backgroundType - 1)
                              : textPopup(source, {.key = 't'}, {401, 402, 403, 404}, c.backgroundType - 1);
  g.backgroundSourceButton = imageButton(source, {.key = 0x10074}, editorImage(state, 67));

  GadgetRow fit = pageRow(b, 1);
  columnLabel(fit, 406, column);
  g.backgroundFitPopup = textPopup(fit, {.key = 'z'}, {407, 408, 409}, c.backgroundFit - 1);
  g.tileScaleSlider = numberSlider(fit, {.key = 's'}, 8 * b.m.gadgetWidth, kTileScaleRange,
                                   static_cast<int32_t>(c.tileScale), u"%ld%%");
  g.panButton = imageButton(fit, {.key = 'p', .help = 415}, editorImage(state, 69));
  // The slider takes the bounds of the background image's tile scales.
  updateTileScaleRange(state);
}
