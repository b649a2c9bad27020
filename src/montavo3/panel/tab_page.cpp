// Replacing the tab panel's page: the old page goes with its gadgets and their
// handles, the new one is built for the tab and its updater sets what depends on the
// selection.
#include "montavo3.h"
#include "panel/editor_panel.h"
#include "panel/tab_pages.h"
#include "panel/updaters.h"

namespace {

constexpr int32_t kTabCount = 6;

void buildPage(const PageBuild& b, int32_t tab) {
  switch (tab) {
    case 1: buildBackgroundPage(b); updateBackgroundTab(b.state); break;
    case 2: buildLayerPage(b); updateLayerTab(b.state); break;
    case 3: buildLookPage(b); updateLookTab(b.state); break;
    case 4: buildTimingPage(b); updateTimingTab(b.state); break;
    case 5: buildKeyPage(b); updateKeyTab(b.state); break;
    case 6: buildExtrasPage(b); break;
    default: break;
  }
}

}  // namespace

void buildPageOfTab(OperatorState* state, int32_t tab) {
  EditorState& e = state->editor;
  if (!e.tabPanel) return;
  const int32_t monitor = ugGetDefaultMonitor();
  ugDisableRefresh(monitor);
  if (e.tabPage) ugRemovePanel(e.tabPage);
  e.gadgets.page = TabPageGadgets{};
  e.tabPage = ugGetTabUserPanel(e.tabPanel);
  for (int32_t i = 0; i < kTabCount; ++i)
    if (e.gadgets.main.tabs[i] != kUgNoElement)
      ugChangeElement(e.tabPanel, e.gadgets.main.tabs[i], kUgAttrCheckState, i + 1 == tab ? 1 : 0, 1);
  if (e.tabPage) {
    UgGadExt* ext = ugAllocGadExt();
    buildPage({state, e.tabPage, ext, panelMetrics()}, tab);
    ugFreeGadExt(ext);
  }
  ugEnableRefresh(monitor);
}

void buildTabPage(OperatorState* state) { buildPageOfTab(state, state->composition.editMode); }
