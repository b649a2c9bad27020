// Tab 6, extras: the snapping options, layer numbers, showing every layer as its
// picture or as a box, and the archives.
#include "montavo3.h"
#include "panel/tab_pages.h"

// Fills three page rows from left to right, keeping each handle in the shared page gadgets, where
// the loop compares it with incoming messages. The column is measured once from labels 600 and
// 608, so the first gadget of each row starts at the same x, even on the middle row, which has no
// label.
void buildExtrasPage(const PageBuild& b) {
  OperatorState* state = b.state;
  TabPageGadgets& g = state->editor.gadgets.page;
  const int32_t column = b.m.margin + labelColumnWidth(state, {600, 608});

  GadgetRow options = pageRow(b, 0);
  columnLabel(options, 600, column);
  g.optionsButton = imageButton(options, {.key = 'r', .help = 602}, editorImage(state, 99));

  GadgetRow layers = pageRow(b, 1);
  alignTo(layers, column);
  // Only the value 1 shows the toggle as selected.
  const uint32_t numbers = state->composition.showLayerNumbers == 1 ? kUgGadgetSelected : 0;
  g.layerNumbersBox = imageButton(layers, {.key = 'n', .flags = kUgImageButtonToggle | numbers},
                                  editorImage(state, 106));
  skip(layers, b.m.gap);
  g.allPicturesButton = imageButton(layers, {.key = 'c', .help = 605}, editorImage(state, 110));
  g.allBoxesButton = imageButton(layers, {.key = 'b', .help = 606}, editorImage(state, 111));

  GadgetRow archives = pageRow(b, 2);
  columnLabel(archives, 608, column);
  g.archiveButton = imageButton(archives, {.key = 'a'}, editorImage(state, 82));
}
