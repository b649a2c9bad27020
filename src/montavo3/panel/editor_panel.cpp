// The control panel's frame: the collapsed panel of two buttons, or the full panel
// with the tab area, the navigation group and the tool group, each framed by a box.
#include "panel/editor_panel.h"

#include <algorithm>

#include "host/ureq.h"
#include "montavo3.h"
#include "operator_log.h"
#include "panel/gadget_builder.h"
#include "panel/tab_pages.h"
#include "panel/updaters.h"

namespace {

constexpr int32_t kTabCount = 6;
constexpr int32_t kFirstTabLabel = 70;
constexpr uint32_t kFirstTabKey = 0x100031;  // Alt and the digit of the tab
constexpr int32_t kGroupRows = 3;
// The time view shows its time controls and the keys in the navigation group.
constexpr int32_t kTimeViewRows = 2;

// GUI images of the host.
constexpr int32_t kGuiFirst = 45, kGuiPrevious = 2, kGuiNext = 3, kGuiLast = 46;
constexpr int32_t kGuiCollapse = 43, kGuiPlace = 20;

// What the group builders share while the full panel is built. `ext` is borrowed from
// buildFullPanel, which frees it after the last group, so no builder may keep it.
struct PanelBuild {
  OperatorState* state;
  UgPanel* panel;
  UgGadExt* ext;
  PanelMetrics m;
};

// A button row of a group whose rows are centred in its box.
GadgetRow groupRow(const PanelBuild& b, const UgRect& box, int32_t rows, int32_t row, int32_t x) {
  // With rows 30 high, a gap of 4 and three rows the block is 98 high; in a box of 120 it starts
  // 11 down, and row 1 starts at 45. Every row of a group must be given the same `rows`, or the
  // rows no longer line up.
  const int32_t height = rows * b.m.rowHeight + (rows - 1) * b.m.gap;
  const int32_t y = box.y + (box.height - height) / 2 + row * (b.m.rowHeight + b.m.gap);
  return {b.state, b.panel, b.ext, b.m, x, y};
}

// A group's row label, as a line of text of the panel: the labels of gadgets reach
// back to the panel's margin, across the tab area.
void groupLabel(const PanelBuild& b, const GadgetRow& row, int32_t width, int32_t text) {
  // Drawing the label does not move the row, so callers align it to the button column afterwards.
  ugBoxText(b.panel, row.x, row.y, width, b.m.rowHeight, editorText(b.state, text), 0);
}

// Where a panel of that size goes: at the bottom or the top of the visible area,
// centred or at its right edge, on even pixels.
void placePanel(const PanelMetrics& m, int32_t width, int32_t height, int32_t atBottom,
                bool atRightEdge, int32_t* x, int32_t* y) {
  // Holds the whole screen before the call, so there are usable bounds even if the call writes
  // nothing.
  UgRect area{0, 0, static_cast<int16_t>(ugGetScreenWidth()), static_cast<int16_t>(ugGetScreenHeight())};
  ugGetVisibleArea(&area);
  // In a visible area 1920 wide starting at 0, a panel of 1000 is centred at 460; at the right
  // edge with a wide margin of 20 it starts at 900.
  const int32_t left = atRightEdge ? area.x + area.width - m.wideMargin - width
                                   : area.x + (area.width - width) / 2;
  // Only the value 1 means the bottom; any other value puts the panel at the top.
  const int32_t top = atBottom == 1 ? area.y + area.height - m.wideMargin - height
                                    : area.y + m.wideMargin;
  // A screen narrower than the panel shows its left part.
  *x = evenDown(std::max<int32_t>(left, area.x));
  *y = evenDown(std::max<int32_t>(top, area.y));
}

// Without a request the panel gets a null parent. A failure is logged here, so callers only test
// the result for null.
UgPanel* createPanel(const UreqRequest* request, const PanelMetrics& m, int32_t width,
                     int32_t height, int32_t atBottom, bool atRightEdge) {
  int32_t x = 0, y = 0;
  placePanel(m, width, height, atBottom, atRightEdge, &x, &y);
  UgPanel* panel = ugCreatePanel(request ? request->panel : nullptr, x, y, width, height,
                                 kUgPanelOverlay, kUgPanelOverlay2);
  if (!panel) MO3_ERROR("cannot create the control panel");
  return panel;
}

// The row is taken by reference because each button moves it on, which puts the two side by side.
// Both panel forms use this, so the handles land in the same fields whichever is shown.
void placementButtons(GadgetRow& row, MainPanelGadgets& g) {
  g.collapseButton = imageButton(row, {.key = 'x'}, ugGetGuiResource(kGuiCollapse));
  g.placeButton = imageButton(row, {.key = 'y'}, ugGetGuiResource(kGuiPlace));
}

// Sets only mainPanel and the two placement handles; tabPanel, tabPage and the other handles stay
// as removeEditorPanel cleared them.
int32_t buildCollapsedPanel(OperatorState* state, const UreqRequest* request, int32_t atBottom) {
  EditorState& e = state->editor;
  const PanelMetrics m = panelMetrics();
  // A margin of 10, gadgets 40 wide and a gap of 4 give 20 + 80 + 4 = 104.
  const int32_t width = 2 * m.margin + 2 * m.gadgetWidth + m.gap;
  const int32_t height = 2 * m.verticalMargin + m.rowHeight;
  e.mainPanel = createPanel(request, m, width, height, atBottom, true);
  if (!e.mainPanel) return -1;
  GadgetRow row{state, e.mainPanel, nullptr, m, m.margin, m.verticalMargin};
  placementButtons(row, e.gadgets.main);
  return 0;
}

// The six tabs along the tab panel's top, and the reset button at the strip's right end.
void buildTabs(const PanelBuild& b, int32_t editMode) {
  OperatorState* state = b.state;
  MainPanelGadgets& g = state->editor.gadgets.main;
  UgPanel* tabs = state->editor.tabPanel;
  // All tabs share one width: three gadget widths, or the longest label plus four gaps if that is
  // more. With gadgets of 40 and a gap of 4 the least is 120, and a label of 130 makes every tab
  // 146 wide. Equal widths let the position follow from the index alone.
  int32_t tabWidth = 3 * b.m.gadgetWidth;
  for (int32_t i = 0; i < kTabCount; ++i)
    tabWidth = std::max(tabWidth, ugTextLength(editorText(state, kFirstTabLabel + i)) + 4 * b.m.gap);
  for (int32_t i = 0; i < kTabCount; ++i) {
    // editMode counts from 1 and `i` from 0, so mode 3 selects the tab at index 2; a mode outside
    // 1 to 6 selects none.
    uint32_t flags = i + 1 == editMode ? kUgGadgetSelected : 0;
    if (i == kTabCount - 1) flags |= kUgTabLast;
    g.tabs[i] = ugAddTextTab(tabs, b.m.margin + i * (tabWidth + b.m.gap), 0, tabWidth, b.m.rowHeight,
                             editorText(state, kFirstTabLabel + i), flags, nullptr);
    // The tab is added without an extension block, so its shortcut is set afterwards, and only if
    // the tab exists. Adding `i` steps the digit from 1 to 6.
    if (g.tabs[i] != kUgNoElement)
      ugChangeElement(tabs, g.tabs[i], kUgAttrShortcut, kFirstTabKey + i, 0);
  }
  // The position is relative to the tab panel, not to the main panel: one margin and one gadget
  // width back from its right end.
  GadgetRow strip{state, tabs, b.ext, b.m, tabAreaWidth(b.m) - b.m.margin - b.m.gadgetWidth, 0};
  g.resetTabButton = imageButton(strip, {.key = 0x20030, .help = 27, .flags = kUgGadgetDisabled},
                                 editorImage(state, 49));
}

// The navigation group: the layers and their order in the path view, the time
// buttons in the time view, and the keys in both.
void buildNavigationGroup(const PanelBuild& b, const UgRect& box, int32_t labels) {
  OperatorState* state = b.state;
  const Composition& c = state->composition;
  MainPanelGadgets& g = state->editor.gadgets.main;
  const int32_t left = box.x + b.m.margin;
  const int32_t buttons = left + labels;
  // Reflects the selection at build time; buildFullPanel calls updateLayerNavigation once all
  // handles are set.
  const uint32_t noLayer = c.currentLayer ? 0 : kUgGadgetDisabled;
  // Shared by the layer and key rows in the order first, previous, next, last; the time view's
  // frame steps take the middle two.
  const ResImage* arrows[] = {ugGetGuiResource(kGuiFirst), ugGetGuiResource(kGuiPrevious),
                              ugGetGuiResource(kGuiNext), ugGetGuiResource(kGuiLast)};
  const bool pathView = state->editor.editorView == 1;
  const int32_t rows = pathView ? kGroupRows : kTimeViewRows;
  if (pathView) {
    GadgetRow layers = groupRow(b, box, rows, 0, left);
    groupLabel(b, layers, labels, 23);
    alignTo(layers, buttons);
    // The loop fills the handle fields through these pointers, so their order must match the
    // arrows, the keys 1 to 4 and the help texts 30 to 33.
    UgElementHandle* nav[] = {&g.firstLayerButton, &g.prevLayerButton, &g.nextLayerButton, &g.lastLayerButton};
    for (int32_t i = 0; i < 4; ++i)
      *nav[i] = imageButton(layers, {.key = uint32_t('1' + i), .help = 30 + i, .flags = noLayer}, arrows[i]);
    GadgetRow order = groupRow(b, box, rows, 1, left);
    groupLabel(b, order, labels, 24);
    alignTo(order, buttons);
    // Runs in step with the keys 5 to 8, the help texts 40 to 43 and the images 60 to 63;
    // reordering one means reordering all.
    UgElementHandle* moves[] = {&g.layerToFrontButton, &g.layerUpButton, &g.layerDownButton, &g.layerToBackButton};
    for (int32_t i = 0; i < 4; ++i)
      *moves[i] = imageButton(order, {.key = uint32_t('5' + i), .help = 40 + i, .flags = noLayer},
                              editorImage(state, 60 + i));
  } else {
    // This row has no label and starts at the button column. It reuses the keys 1 to 4, which is
    // possible because the layer rows are built only in the path view.
    GadgetRow time = groupRow(b, box, rows, 0, buttons);
    g.timeScrubButton = imageButton(time, {.key = '1', .help = 68}, editorImage(state, 23));
    g.fastPreviewBox = checkBox(time, {.key = '2', .help = 69}, c.fastPreview);
    g.frameBackButton = imageButton(time, {.key = '3', .help = 76}, arrows[1]);
    g.frameForwardButton = imageButton(time, {.key = '4', .help = 77}, arrows[2]);
  }
  // The keys take the last row of either view: index 2 of three in the path view, index 1 of two
  // in the time view.
  GadgetRow keys = groupRow(b, box, rows, rows - 1, left);
  groupLabel(b, keys, labels, 25);
  alignTo(keys, buttons);
  const uint32_t keyCodes[] = {0x4000E00A, 0x8000E007, 0x4000E008, 0x8000E00B};
  UgElementHandle* steps[] = {&g.firstKeyButton, &g.prevKeyButton, &g.nextKeyButton, &g.lastKeyButton};
  for (int32_t i = 0; i < 4; ++i)
    *steps[i] = imageButton(keys, {.key = keyCodes[i], .help = 50 + i, .flags = noLayer}, arrows[i]);
}

// The time view's slider runs along the whole panel below the groups, wide enough for
// its time code and for choosing frames.
void buildTimeRow(const PanelBuild& b, const UgRect& box) {
  const Composition& c = b.state->composition;
  // The box is one row and two gaps high, so centring leaves one gap above and below the slider.
  GadgetRow row{b.state, b.panel, b.ext, b.m, box.x + b.m.margin, box.y + (box.height - b.m.rowHeight) / 2};
  b.state->editor.gadgets.main.timeSlider =
      timeSlider(row, {.key = '5'}, box.width - 2 * b.m.margin, effectFrameRange(c.effectFrames),
                 c.currentFrame);
}

// Playback, history, view, zoom, saving, leaving and the panel's placement.
void buildToolGroup(const PanelBuild& b, const UgRect& box) {
  OperatorState* state = b.state;
  MainPanelGadgets& g = state->editor.gadgets.main;
  const int32_t left = box.x + b.m.margin;
  // Left edges of the third and fourth button columns: with gadgets of 40 and a gap of 4 they lie
  // 88 and 132 right of `left`.
  const int32_t third = left + 2 * (b.m.gadgetWidth + b.m.gap);
  const int32_t last = left + 3 * (b.m.gadgetWidth + b.m.gap);
  GadgetRow play = groupRow(b, box, kGroupRows, 0, left);
  g.playButton = imageButton(play, {.key = 0xE01C, .help = 65}, editorImage(state, 42));
  g.playAllButton = imageButton(play, {.key = 0x8002E01C, .help = 66}, editorImage(state, 83));
  GadgetRow history = groupRow(b, box, kGroupRows, 1, left);
  g.undoButton = imageButton(history, {.key = 'u', .help = 61, .flags = kUgGadgetDisabled}, editorImage(state, 95));
  g.redoButton = imageButton(history, {.key = 0x80020075, .help = 62, .flags = kUgGadgetDisabled},
                             editorImage(state, 96));
  // Continues the play row after the history row was begun; each GadgetRow keeps its own position,
  // so the two do not disturb each other.
  g.viewButton = imageButton(play, {.key = '9', .help = 67}, editorImage(state, 103));
  // The toggle starts pressed when the preview is already zoomed out, so rebuilding the panel
  // keeps showing the present state.
  const uint32_t zoomed = state->editor.zoomedOut == 1 ? kUgGadgetSelected : 0;
  g.zoomButton = imageButton(play, {.key = 0x20076, .help = 64, .flags = kUgImageButtonToggle | zoomed},
                             editorImage(state, 81), editorImage(state, 104));
  alignTo(history, third);
  g.saveButton = imageButton(history, {.key = 0x20073, .help = 63}, editorImage(state, 94));
  // The exit button is placed first, in the fourth column; the row then goes back to the left for
  // the placement buttons, leaving the third column empty between them.
  GadgetRow panel = groupRow(b, box, kGroupRows, 2, last);
  g.exitButton = imageButton(panel, {.key = 0xE011}, editorImage(state, 64));
  alignTo(panel, left);
  placementButtons(panel, g);
}

// Places the tab, navigation and tool boxes from left to right, each starting where the one before
// ends, and derives the panel's size from them. A result of -1 does not always mean that there is
// no panel: if only the tabs fail, mainPanel stays open with its groups.
int32_t buildFullPanel(OperatorState* state, const UreqRequest* request, int32_t atBottom,
                       int32_t editMode) {
  EditorState& e = state->editor;
  const PanelMetrics m = panelMetrics();
  const int32_t tabHeight = ugGetTabPanelHeightFromUserHeight(pageHeight(m));
  // These must be the labels buildNavigationGroup draws, or a longer one would not fit its column.
  const int32_t navLabels = labelColumnWidth(state, {23, 24, 25});
  const int32_t fourButtons = 4 * m.gadgetWidth + 3 * m.gap;
  const UgRect tabBox{static_cast<int16_t>(m.margin), static_cast<int16_t>(m.verticalMargin),
                      static_cast<int16_t>(tabAreaWidth(m) + 2 * m.gap),
                      static_cast<int16_t>(tabHeight + 2 * m.gap)};
  const UgRect navBox{static_cast<int16_t>(tabBox.x + tabBox.width + m.wideMargin), tabBox.y,
                      static_cast<int16_t>(2 * m.margin + navLabels + fourButtons), tabBox.height};
  const UgRect toolBox{static_cast<int16_t>(navBox.x + navBox.width + m.margin), tabBox.y,
                       static_cast<int16_t>(2 * m.margin + fourButtons), tabBox.height};
  // With margin 10, wide margin 20, gap 4, a tab area of 600, labels of 80 and four buttons of
  // 172, the tab box is 608 wide, the navigation box starts at 638, the tool box at 920 with a
  // width of 192, and the panel is 1122 wide.
  const int32_t width = toolBox.x + toolBox.width + m.margin;
  const bool timeView = e.editorView != 1;
  // In the path view the height is 0, which makes the drawing loop below skip the box.
  const UgRect timeBox{tabBox.x, static_cast<int16_t>(tabBox.y + tabBox.height + m.gap),
                       static_cast<int16_t>(width - 2 * m.margin),
                       static_cast<int16_t>(timeView ? m.rowHeight + 2 * m.gap : 0)};
  const int32_t height = (timeView ? timeBox.y + timeBox.height : tabBox.y + tabBox.height) + m.verticalMargin;
  e.mainPanel = createPanel(request, m, width, height, atBottom, false);
  if (!e.mainPanel) return -1;
  for (const UgRect& box : {tabBox, navBox, toolBox, timeBox})
    if (box.height > 0)
      ugDrawBoxNew(e.mainPanel, box.x, box.y, box.width, box.height, kUgBoxStyleFrame, kUgBoxShadeFrame);

  // One extension block serves all gadgets of the tabs and groups and is freed after the last of
  // them; the tab's page is built later without it.
  UgGadExt* ext = ugAllocGadExt();
  const PanelBuild b{state, e.mainPanel, ext, m};
  int32_t result = 0;
  e.tabPanel = ugCreatePanel(e.mainPanel, tabBox.x + m.gap, tabBox.y + m.gap, tabAreaWidth(m),
                             tabHeight, kUgPanelTabs, 0);
  if (e.tabPanel) {
    buildTabs(b, editMode);
  } else {
    // Not fatal: the groups are still built, and only the tabs and their page are left out.
    MO3_ERROR("cannot create the control panel's tabs");
    result = -1;
  }
  buildNavigationGroup(b, navBox, navLabels);
  if (timeView) buildTimeRow(b, timeBox);
  buildToolGroup(b, toolBox);
  ugFreeGadExt(ext);
  // Has to follow the group builders, since it works on the handles they store.
  updateLayerNavigation(state);
  if (e.tabPanel) buildPageOfTab(state, editMode);
  return result;
}

}  // namespace

// Replaces whatever control panel is open. The old one goes first because the builders overwrite
// mainPanel and the handles, after which it could no longer be removed.
int32_t buildEditorPanel(OperatorState* state, const UreqRequest* request, int32_t atBottom,
                         int32_t collapsed, int32_t editMode) {
  const int32_t monitor = ugGetDefaultMonitor();
  // Refresh stays off from the removal to the end of the build, so the half-built panel is not
  // shown. Both builders return here even when they fail, so it is always turned on again.
  ugDisableRefresh(monitor);
  removeEditorPanel(state);
  state->editor.panelCollapsed = collapsed == 1 ? 1 : 0;
  const int32_t result = collapsed == 1 ? buildCollapsedPanel(state, request, atBottom)
                                        : buildFullPanel(state, request, atBottom, editMode);
  ugEnableRefresh(monitor);
  return result;
}

// Can be called with no panel open; it then only clears the pointers and handles.
void removeEditorPanel(OperatorState* state) {
  EditorState& e = state->editor;
  if (e.mainPanel) {
    const int32_t monitor = ugGetDefaultMonitor();
    ugDisableRefresh(monitor);
    ugRemovePanel(e.mainPanel);
    ugEnableRefresh(monitor);
  }
  // The tab panel and page belong to the main panel, so they are only forgotten here, not removed
  // one by one.
  e.mainPanel = nullptr;
  e.tabPanel = nullptr;
  e.tabPage = nullptr;
  // Handles of a removed panel must not be used again, so both sets are reset. The auxiliary
  // panels' handles in gadgets.aux stay, as those panels are closed separately.
  e.gadgets.main = MainPanelGadgets{};
  e.gadgets.page = TabPageGadgets{};
}
