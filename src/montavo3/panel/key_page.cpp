// Tab 5, the current key: its position, crop, size and aspect, filling the frame, its
// opacity and rotation, and copying a key to another.
#include "montavo3.h"
#include "panel/tab_pages.h"

// Builds three rows of gadgets on the page panel and stores their handles in the editor's page
// record, through which updateKeyTab later reaches them. Values come from the current keyframe,
// with neutral ones when there is no current layer or key. buildPage calls updateKeyTab straight
// afterwards, so the states set here are only a first approximation that ignores the key's kind.
void buildKeyPage(const PageBuild& b) {
  OperatorState* state = b.state;
  const Keyframe* key = state->composition.currentLayer ? state->composition.currentKeyframe : nullptr;
  // Any key enables the gadgets here, even one that is not timed; updateKeyTab then disables all
  // but the move button for such a key.
  const uint32_t off = key ? 0 : kUgGadgetDisabled;
  TabPageGadgets& g = state->editor.gadgets.page;
  const int32_t column = b.m.margin + labelColumnWidth(state, {304});

  GadgetRow place = pageRow(b, 0);
  columnLabel(place, 304, column);
  g.keyMoveButton = imageButton(place, {.key = 'p', .help = 300, .flags = off}, editorImage(state, 69));
  g.cropButton = imageButton(place, {.key = 'c', .help = 301, .flags = off}, editorImage(state, 20));
  g.keySizeButton = imageButton(place, {.key = 's', .help = 302, .flags = off}, editorImage(state, 24));
  g.keepAspectBox = checkBox(place, {.key = 'k', .help = 303, .flags = off}, key ? key->keepAspect : 0);
  g.fullFrameButton = imageButton(place, {.key = 'f', .help = 316, .flags = off}, editorImage(state, 104));

  GadgetRow turn = pageRow(b, 1);
  alignTo(turn, column);
  g.keyRotateButton = imageButton(turn, {.key = 'r', .help = 305, .flags = off}, editorImage(state, 28));
  skip(turn, b.m.gap);
  g.angleSlider = numberSlider(turn, {.label = 305, .key = 'd', .flags = off}, 6 * b.m.gadgetWidth,
                               kAngleRange, key ? static_cast<int32_t>(key->angle) : 0, u"%ld°");
  skip(turn, b.m.gap);
  const ResImage* directions[] = {editorImage(state, 28), editorImage(state, 27)};
  // turnDirection counts from 1 and the popup from 0, so direction 2 selects entry 1, image 27.
  g.turnDirectionPopup = imagePopup(turn, {.label = 306, .key = 'v', .flags = off}, directions, 2,
                                    key ? key->turnDirection - 1 : 0);
  skip(turn, b.m.gap);
  g.extraTurnsSlider = numberSlider(turn, {.label = 307, .key = 'w', .flags = off}, 4 * b.m.gadgetWidth,
                                    kExtraTurnsRange, key ? static_cast<int32_t>(key->extraTurns) : 0);

  GadgetRow look = pageRow(b, 2);
  alignTo(look, column);
  // The 0 is provisional: the stored opacity runs to 255 while this slider shows percent, and
  // updateKeyTab does the conversion, so 128 appears as 50.
  g.opacitySlider = numberSlider(look, {.key = 'a', .flags = off}, 8 * b.m.gadgetWidth, kOpacityRange,
                                 0, u"%ld%%");
  alignTo(look, pageRight(b) - 2 * b.m.gadgetWidth - b.m.gap);
  g.copyKeyButton = imageButton(look, {.key = 0x80020063, .help = 308, .flags = off}, editorImage(state, 101));
  const uint32_t paste = key && state->editor.keyClipboardFull == 1 ? 0 : kUgGadgetDisabled;
  g.pasteKeyButton = imageButton(look, {.key = 0x40020076, .help = 309, .flags = paste}, editorImage(state, 102));
}
