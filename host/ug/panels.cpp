// Panels: made on a request's panel or another panel, drawn at once, removed with
// everything on them. Tab panels hold their tabs in a strip along the top and make
// the page below for the tabs' gadgets.
#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/popup_list.h"
#include "gui/refresh.h"
#include "gui/theme.h"
#include "host/logger.h"
#include "host/ug.h"

namespace {

// One gadget row plus a gap. addTabPage and ugGetTabPanelHeightFromUserHeight both use it, so the
// page and the height computed for a caller agree.
int32_t tabStripHeight() { return guiMetrics().rowHeight + guiMetrics().gap; }

// Checked by the calls below before they read a field of the panel; the warning carries the name
// of the call that was refused.
bool usablePanel(const UgPanel* panel, const char* call) {
  if (guiPanelIsLive(panel)) return true;
  loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule, "%s: not a panel on the screen", call);
  return false;
}

// Takes an area relative to the panel and shifts it to screen pixels for drawing: in a panel at
// 100, 50 the local point 10, 5 becomes 110, 55.
void drawArea(UgPanel* panel, const GuiRect& local) {
  const GuiRect p = guiPanelScreenRect(panel);
  guiDrawPanelTree(panel, {p.x + local.x, p.y + local.y, local.w, local.h});
  guiPresent();
}

// The page spans the full width below the strip: with a strip of 24, a panel 200 high gets a page
// at y 24, 176 high. It is not drawn here, so each caller draws it afterwards.
UgPanel* addTabPage(UgPanel* tabs) {
  const int32_t strip = tabStripHeight();
  tabs->tabPage = guiAddPanel(tabs, {0, strip, tabs->rect.w, tabs->rect.h - strip}, PanelStyle::kTabPage);
  return tabs->tabPage;
}

}  // namespace

UgPanel* ugCreatePanel(UgPanel* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                       uint32_t flags, uint32_t) {
  if (!usablePanel(parent, "ugCreatePanel")) return nullptr;
  if (width <= 0 || height <= 0) {
    loggerMessage(kLogError, __LINE__, "gui", kLogOperatorModule, "ugCreatePanel: size %d x %d", width, height);
    return nullptr;
  }
  PanelStyle style = PanelStyle::kPlain;
  // With both flags set, tabs win over overlay.
  if (flags & kUgPanelTabs) style = PanelStyle::kTabs;
  else if (flags & kUgPanelOverlay) style = PanelStyle::kFloating;
  UgPanel* panel = guiAddPanel(parent, {x, y, width, height}, style);
  // Made before the drawing below, so that the panel and its page are presented together.
  if (panel && style == PanelStyle::kTabs) addTabPage(panel);
  if (panel) {
    guiDrawPanelTree(panel, guiScreenRect());
    guiPresent();
  }
  return panel;
}

int32_t ugRemovePanel(UgPanel* panel) {
  if (!usablePanel(panel, "ugRemovePanel")) return -1;
  if (!panel->parent) {
    loggerMessage(kLogWarning, __LINE__, "gui", kLogOperatorModule,
                  "ugRemovePanel: a request's own panel goes with ureqDeleteRequest");
    return -1;
  }
  // An open popup is closed while the gadgets it may belong to still exist.
  guiPopupClose();
  // Parent and screen area are read before the panel is destroyed, because the parent must then be
  // redrawn where the panel stood.
  UgPanel* parent = panel->parent;
  const GuiRect area = guiPanelScreenRect(panel);
  guiDestroyPanel(panel);
  guiForgetVanished();
  guiDrawPanelTree(parent, area);
  guiPresent();
  return 0;
}

int32_t ugGetPanelRect(UgPanel* panel, UgRect* rect) {
  // The rectangle is in screen pixels, not relative to the parent as in ugCreatePanel.
  if (!rect || !usablePanel(panel, "ugGetPanelRect")) return -1;
  const GuiRect r = guiPanelScreenRect(panel);
  *rect = {static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), static_cast<int16_t>(r.w),
           static_cast<int16_t>(r.h)};
  return 0;
}

// A page that was removed (to build it anew) is replaced by an empty one.
UgPanel* ugGetTabUserPanel(UgPanel* tabPanel) {
  if (!usablePanel(tabPanel, "ugGetTabUserPanel") || tabPanel->style != PanelStyle::kTabs) return nullptr;
  if (tabPanel->tabPage) return tabPanel->tabPage;
  UgPanel* page = addTabPage(tabPanel);
  if (page) {
    guiDrawPanelTree(page, guiScreenRect());
    guiPresent();
  }
  return page;
}

// The reverse of addTabPage: with a strip of 24, a page 176 high needs a panel of 200.
int32_t ugGetTabPanelHeightFromUserHeight(int32_t userHeight) { return userHeight + tabStripHeight(); }

int32_t ugDrawBoxNew(UgPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t style, int32_t shade) {
  if (!usablePanel(panel, "ugDrawBoxNew")) return -1;
  // The box is kept with the panel and appears when drawArea redraws that part from what the panel
  // holds. Repeated calls add boxes and replace none.
  panel->boxes.push_back({{x, y, width, height}, style, shade});
  drawArea(panel, {x, y, width, height});
  return 0;
}

int32_t ugBoxText(UgPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height,
                  const XChar* text, uint32_t flags) {
  if (!usablePanel(panel, "ugBoxText")) return -1;
  panel->texts.push_back({{x, y, width, height}, text ? text : u"", flags});
  drawArea(panel, {x, y, width, height});
  return 0;
}
