// Tab 4, timing and path: the layer's time range, the path tools, the keys along the
// path, the current key's time and its easing. The key-dependent ranges and values
// are set by the tab's updater, which runs as soon as the page stands.
#include "montavo3.h"
#include "panel/tab_pages.h"

// Builds the rows for the layer's time range, the path and key tools, and the current key's time
// and easing, storing each handle in the page record. Ranges come from the length of the effect,
// and first values from the current layer and key. updateTimingTab follows at once and narrows
// this by the editor's view and the key's place on the path.
void buildTimingPage(const PageBuild& b) {
  OperatorState* state = b.state;
  const Composition& c = state->composition;
  const Layer* layer = c.currentLayer;
  const Keyframe* key = c.currentKeyframe;
  const uint32_t off = layer ? 0 : kUgGadgetDisabled;
  TabPageGadgets& g = state->editor.gadgets.page;
  const int32_t column = b.m.margin + labelColumnWidth(state, {200});
  const int32_t sliderWidth = 8 * b.m.gadgetWidth;
  const int32_t textWidth = timeCodeTextWidth();

  GadgetRow range = pageRow(b, 0);
  columnLabel(range, 200, column);
  // The two ranges are offset by one frame: an effect of 100 frames lets the start run from 0 to
  // 98 and the end from 1 to 99, so neither range reaches the other's far end.
  g.startFrameSlider = timeSlider(range, {.key = 'i', .flags = off}, sliderWidth,
                                  startFrameRange(c.effectFrames), layer ? layer->startFrame : 0);
  g.endFrameSlider = timeSlider(range, {.label = 201, .key = 'o', .flags = off}, sliderWidth,
                                endFrameRange(c.effectFrames), layer ? layer->endFrame : 1);
  skip(range, b.m.gap);
  // Blank until the updater fills it, counting both end frames: 10 to 19 gives 10 frames.
  g.durationText = valueText(range, {.label = 218, .flags = off}, textWidth, u" ");

  GadgetRow tools = pageRow(b, 1);
  alignTo(tools, column);
  g.movePathButton = imageButton(tools, {.key = 0x80020070, .help = 202, .flags = off}, editorImage(state, 69));
  g.pathToolsButton = imageButton(tools, {.key = 0x4000006D, .help = 203, .flags = off}, editorImage(state, 23));
  g.pickLayerButton = imageButton(tools, {.key = 'c', .help = 204, .flags = off}, editorImage(state, 37));
  g.clearPathButton = imageButton(tools, {.key = 0x2E002, .help = 205, .flags = off}, editorImage(state, 66));
  // A gadget's width of space sets the path tools apart from the key tools.
  skip(tools, b.m.gadgetWidth);
  g.addKeyButton = imageButton(tools, {.key = 0xE009, .help = 206, .flags = off}, editorImage(state, 65));
  g.deleteKeyButton = imageButton(tools, {.key = 0xE002, .help = 207, .flags = off}, editorImage(state, 66));
  g.moveKeyButton = imageButton(tools, {.key = 'p', .help = 208, .flags = off}, editorImage(state, 69));
  // Segment type 2 is the straight one; other types leave the box unchecked.
  g.straightBox = checkBox(tools, {.key = 'd', .help = 209, .flags = off}, key ? key->segmentType == 2 : 0);

  GadgetRow time = pageRow(b, 2);
  alignTo(time, column);
  // Disabled even with a layer, because the whole effect is too wide a range for a key.
  // showKeyFrame enables it only for a timed key between the first and last and limits it to the
  // frames between its neighbours: with those at 10 and 30, 11 to 29.
  g.keyFrameSlider = timeSlider(time, {.key = 't', .flags = kUgGadgetDisabled}, sliderWidth,
                                effectFrameRange(c.effectFrames), key ? key->frame : 0);
  skip(time, b.m.gap);
  g.nextKeyText = valueText(time, {.label = 218, .flags = off}, textWidth, u" ");
  skip(time, b.m.gap);
  // Easing counts from 1 and the popup from 0, so easeOut 3 selects the entry with text 213. The
  // last key has no use for this popup and the first none for the next one; the updater disables
  // them there.
  g.easeOutPopup = textPopup(time, {.label = 210, .key = 'v', .flags = off}, {211, 212, 213, 214},
                             key ? key->easeOut - 1 : 0);
  g.easeInPopup = textPopup(time, {.key = 'w', .flags = off}, {211, 212, 213, 214},
                            key ? key->easeIn - 1 : 0);
}
