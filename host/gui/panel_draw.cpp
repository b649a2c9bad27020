// Panels and requests on the screen. A panel paints its whole area, then its group
// boxes and text lines, its gadgets and its child panels, each clipped to it.
#include <algorithm>
#include <vector>

#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/gadget_face.h"
#include "gui/theme.h"

namespace {

// ugBoxText and ugBoxTextBuffer centre the text when this flag bit is set.
constexpr uint32_t kTextCentred = 0x40;

// Boxes and texts are stored relative to the panel, and origin is the panel's screen rectangle: a
// box at x 10 in a panel at x 200 is framed at x 210.
void drawBoxes(UgPanel* panel, const GuiRect& origin, const GuiRect& clip) {
  const GuiTheme& t = guiTheme();
  const int32_t radius = guiMetrics().radius;
  for (const GuiBox& b : panel->boxes)
    guiFrameRound({origin.x + b.rect.x, origin.y + b.rect.y, b.rect.w, b.rect.h}, radius, 1,
                  t.panelEdge, clip);
  for (const GuiBoxText& line : panel->texts)
    guiDrawText(line.text, {origin.x + line.rect.x, origin.y + line.rect.y, line.rect.w, line.rect.h},
                t.text, line.flags & kTextCentred ? GuiAlign::kCentre : GuiAlign::kLeft, clip);
}

void drawBackground(UgPanel* panel, const GuiRect& r, const GuiRect& clip) {
  const GuiTheme& t = guiTheme();
  switch (panel->style) {
    case PanelStyle::kFloating:
      guiFillRect(r, t.panel, clip);
      guiFrameRound(r, 0, 1, t.panelEdge, clip);
      break;
    case PanelStyle::kTabPage:
      guiFillRect(r, t.page, clip);
      guiFrameRound(r, 0, 1, t.panelEdge, clip);
      break;
    case PanelStyle::kDialogFrame: {
      const GuiMetrics m = guiMetrics();
      guiFillRound(r, m.radius * 2, t.panel, clip);
      // Set in by one pixel at the left, top and right to leave room for the frame. It ends at r.y
      // + titleHeight, the row where the dividing line is drawn.
      const GuiRect title{r.x + 1, r.y + 1, r.w - 2, m.titleHeight - 1};
      guiFillRound(title, m.radius * 2, t.titleBar, clip);
      // Squares off the lower corners that the rounded fill has just rounded. Taking h - h / 2
      // keeps odd heights exact: with h 23 the fill starts 11 down and is 12 high, ending on the
      // bar's lower edge.
      guiFillRect({title.x, title.y + title.h / 2, title.w, title.h - title.h / 2}, t.titleBar, clip);
      guiFillRect({r.x, r.y + m.titleHeight, r.w, 1}, t.panelEdge, clip);
      // Drawn after the fills, so that the edge lies on top of them.
      guiFrameRound(r, m.radius * 2, 1, t.panelEdge, clip);
      guiDrawText(panel->request->title, {r.x + m.margin, r.y, r.w - 2 * m.margin, m.titleHeight},
                  t.text, GuiAlign::kLeft, clip, guiBoldFont());
      break;
    }
    case PanelStyle::kPlain:
      break;  // part of the parent, which has painted the area
    default:
      guiFillRect(r, guiPanelBackground(panel), clip);
  }
}

}  // namespace

// Climbs past plain panels, which paint nothing themselves, to the nearest one with its own
// colour. In the switch, continue moves the loop on to the parent. If the climb runs out, or the
// panel is null, the result is the ordinary panel colour.
uint32_t guiPanelBackground(const UgPanel* panel) {
  const GuiTheme& t = guiTheme();
  for (const UgPanel* p = panel; p; p = p->parent) {
    switch (p->style) {
      case PanelStyle::kScreen: return t.backdrop;
      case PanelStyle::kTabPage: return t.page;
      case PanelStyle::kPlain: continue;
      default: return t.panel;
    }
  }
  return t.panel;
}

// Repaints what lies behind a panel's gadgets, without the gadgets. The chain runs from the panel
// up to the first one that is not plain, as that one paints the area. It is then drawn from the
// outside in, so that the boxes and texts of inner plain panels land on the fresh background.
void guiDrawPanelBackdrop(UgPanel* panel, const GuiRect& clip) {
  std::vector<UgPanel*> chain;
  for (UgPanel* p = panel; p; p = p->parent) {
    chain.push_back(p);
    if (p->style != PanelStyle::kPlain) break;
  }
  for (auto p = chain.rbegin(); p != chain.rend(); ++p) {
    const GuiRect r = guiPanelScreenRect(*p);
    const GuiRect c = guiIntersect(clip, guiPanelClip(*p));
    drawBackground(*p, r, c);
    drawBoxes(*p, r, c);
  }
}

void guiDrawPanelTree(UgPanel* panel, const GuiRect& clip) {
  const GuiRect r = guiPanelScreenRect(panel);
  const GuiRect c = guiIntersect(clip, guiPanelClip(panel));
  // Each child is handed this narrowed clip, so an empty one means that nothing in the subtree can
  // show either.
  if (c.empty()) return;
  drawBackground(panel, r, c);
  drawBoxes(panel, r, c);
  for (auto& g : panel->gadgets) {
    // The label has a rectangle of its own, so it is included: a gadget of which only the label
    // meets the clip is still drawn.
    const GuiRect gr = guiUnion(guiGadgetScreenRect(g.get()), guiLabelRect(g.get()));
    if (!guiIntersect(gr, c).empty()) guiDrawGadget(g.get());
  }
  for (auto& child : panel->children) guiDrawPanelTree(child.get(), c);
}

void guiDrawRequest(GuiRequest* request) { guiDrawPanelTree(request->root.get(), guiScreenRect()); }
