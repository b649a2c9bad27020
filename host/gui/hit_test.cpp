/*
 * Finds what lies under a screen point by walking a request's panel tree from the topmost element
 * down. Both searches try the last child first, because later ones lie over earlier ones, and a
 * panel whose clip misses the point rules out its whole subtree.
 */
#include "gui/hit_test.h"

namespace {

GuiGadget* inPanel(UgPanel* panel, int32_t x, int32_t y) {
  if (!guiPanelClip(panel).contains(x, y)) return nullptr;
  for (auto c = panel->children.rbegin(); c != panel->children.rend(); ++c)
    if (GuiGadget* g = inPanel(c->get(), x, y)) return g;
  // The panel's own gadgets come after its child panels, which are drawn over them. Virtual
  // sliders are passed over.
  for (auto g = panel->gadgets.rbegin(); g != panel->gadgets.rend(); ++g)
    if (!(*g)->slider.isVirtual && guiGadgetScreenRect(g->get()).contains(x, y)) return g->get();
  return nullptr;
}

UgPanel* panelIn(UgPanel* panel, int32_t x, int32_t y) {
  if (!guiPanelClip(panel).contains(x, y)) return nullptr;
  for (auto c = panel->children.rbegin(); c != panel->children.rend(); ++c)
    if (UgPanel* p = panelIn(c->get(), x, y)) return p;
  return panel;
}

}  // namespace

UgPanel* guiPanelAt(GuiRequest* request, int32_t x, int32_t y) {
  return request ? panelIn(request->root.get(), x, y) : nullptr;
}

GuiGadget* guiGadgetAt(GuiRequest* request, int32_t x, int32_t y) {
  return request ? inPanel(request->root.get(), x, y) : nullptr;
}

bool guiRequestContains(const GuiRequest* request, int32_t x, int32_t y) {
  return request && (request->fullScreen || request->root->rect.contains(x, y));
}
