// The six pages of the tab panel. Each builder makes its page's gadgets on the page
// panel from the composition, storing their handles in the page's part of the gadget
// record; the gadgets that need a layer or key are made disabled, with neutral values,
// when there is none. The page's updater then sets the enabled states in detail.
#pragma once

#include "panel/gadget_builder.h"

struct PageBuild {
  OperatorState* state;
  UgPanel* page;
  UgGadExt* ext;
  PanelMetrics m;
};

// A row of the page from its left margin.
inline GadgetRow pageRow(const PageBuild& b, int32_t row) {
  return {b.state, b.page, b.ext, b.m, b.m.margin, pageRowY(b.m, row)};
}
// The x of a page column of gadgets, n gadget widths with their gaps after the start.
inline int32_t pageColumn(const PageBuild& b, int32_t start, int32_t n) {
  return start + n * (b.m.gadgetWidth + b.m.gap);
}
// The page's right edge inside its margin.
inline int32_t pageRight(const PageBuild& b) { return tabAreaWidth(b.m) - b.m.margin; }

void buildBackgroundPage(const PageBuild& b);
void buildLayerPage(const PageBuild& b);
void buildLookPage(const PageBuild& b);
void buildTimingPage(const PageBuild& b);
void buildKeyPage(const PageBuild& b);
void buildExtrasPage(const PageBuild& b);

// Replaces the page with the page of that tab (1 to 6) and shows that tab selected.
void buildPageOfTab(OperatorState* state, int32_t tab);
