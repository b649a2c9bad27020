/*
 * Builds and takes down the tree of panels and gadgets, and keeps two registries in guiState() in
 * step with it: the live panels and the gadgets by handle. The tree owns the objects and the
 * registries hold plain pointers, so entries must go before their objects are freed. Lookups pass
 * through the registries, which turns a stale handle into null. Positions are relative and are
 * summed up the parent chain when asked for.
 */
#include "gui/elements.h"

#include <algorithm>

#include "gui/gui_state.h"
#include "host/res.h"

namespace {

// Handles count up for the life of the process and are never given out twice.
UgElementHandle gNextHandle = 0x100;

// Reads the handles out of the tree, so it must run while the tree still stands. It frees nothing
// itself.
void forgetTree(UgPanel* panel) {
  GuiState& s = guiState();
  for (auto& g : panel->gadgets) s.gadgets.erase(g->handle);
  for (auto& c : panel->children) forgetTree(c.get());
  s.panels.erase(panel);
}

bool inTree(const UgPanel* root, const UgPanel* panel) {
  for (const UgPanel* p = panel; p; p = p->parent)
    if (p == root) return true;
  return false;
}

}  // namespace

GuiRequest* guiActiveRequest() {
  GuiState& s = guiState();
  return s.requests.empty() ? nullptr : s.requests.back().get();
}

UgPanel* guiMakeRootPanel(GuiRequest* request, const GuiRect& rect, PanelStyle style) {
  // This frees any tree the request had, so that one must have gone through guiForgetPanelTree
  // first, or its pointers would stay registered.
  request->root = std::make_unique<UgPanel>();
  UgPanel* root = request->root.get();
  root->request = request;
  root->rect = rect;
  root->style = style;
  guiState().panels.insert(root);
  return root;
}

void guiForgetVanished() {
  GuiState& s = guiState();
  GuiInteraction& in = s.interaction;
  // Handles are not reused, so a failed lookup means the gadget is gone. Call this after panels
  // are destroyed; guiDestroyPanel does not clear these holders.
  for (UgElementHandle* h : {&in.pressed, &in.sliderDrag, &in.virtualSlider, &in.cropDrag})
    if (*h && !guiGadget(*h)) *h = kUgNoElement;
  if (s.popup.popup && !guiGadget(s.popup.popup)) s.popup = GuiOpenPopup{};
  if (s.tooltip.gadget && !guiGadget(s.tooltip.gadget)) s.tooltip = GuiTooltip{};
}

bool guiPanelIsLive(const UgPanel* panel) { return panel && guiState().panels.count(panel) != 0; }

GuiRect guiPanelScreenRect(const UgPanel* panel) {
  GuiRect r = panel->rect;
  // A panel at 10,20 in a root at 100,50 comes out at 110,70; the size stays its own.
  for (const UgPanel* p = panel->parent; p; p = p->parent) {
    r.x += p->rect.x;
    r.y += p->rect.y;
  }
  return r;
}

GuiRect guiPanelClip(const UgPanel* panel) {
  GuiRect clip = guiPanelScreenRect(panel);
  for (const UgPanel* p = panel->parent; p; p = p->parent)
    clip = guiIntersect(clip, guiPanelScreenRect(p));
  return clip;
}

UgPanel* guiAddPanel(UgPanel* parent, const GuiRect& rect, PanelStyle style) {
  if (!guiPanelIsLive(parent)) return nullptr;
  auto panel = std::make_unique<UgPanel>();
  panel->request = parent->request;
  panel->parent = parent;
  panel->rect = rect;
  panel->style = style;
  UgPanel* result = panel.get();
  parent->children.push_back(std::move(panel));
  guiState().panels.insert(result);
  return result;
}

void guiForgetPanelTree(UgPanel* root) {
  if (root) forgetTree(root);
}

void guiDestroyPanel(UgPanel* panel) {
  // A root has no parent and is refused, because its request owns it.
  if (!guiPanelIsLive(panel) || !panel->parent) return;
  forgetTree(panel);
  auto& siblings = panel->parent->children;
  if (panel->parent->tabPage == panel) panel->parent->tabPage = nullptr;
  // This frees the panel with everything below it, so unregistering and clearing tabPage come
  // first.
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                [&](const std::unique_ptr<UgPanel>& p) { return p.get() == panel; }),
                 siblings.end());
}

GuiGadget* guiAddGadget(UgPanel* panel, GadgetKind kind, const GuiRect& rect, uint32_t flags,
                        const UgGadExt* ext) {
  if (!guiPanelIsLive(panel)) return nullptr;
  auto g = std::make_unique<GuiGadget>();
  g->handle = gNextHandle++;
  g->kind = kind;
  g->panel = panel;
  g->rect = rect;
  g->flags = flags;
  g->disabled = (flags & kUgGadgetDisabled) != 0;
  if (ext) {
    if (ext->label) g->label = ext->label;
    g->exclusiveGroup = ext->exclusiveGroup;
    g->selectedImage = ext->selectedImage;
    g->slider.valueTextWidth = std::max(0, ext->valueTextWidth);
    g->slider.valueCallback = ext->valueCallback;
  }
  // Taken before the move, which leaves g empty.
  GuiGadget* result = g.get();
  panel->gadgets.push_back(std::move(g));
  guiState().gadgets[result->handle] = result;
  return result;
}

GuiGadget* guiGadget(UgElementHandle handle) {
  auto& map = guiState().gadgets;
  auto it = map.find(handle);
  return it == map.end() ? nullptr : it->second;
}

GuiGadget* guiPanelGadget(const UgPanel* panel, UgElementHandle handle) {
  GuiGadget* g = guiGadget(handle);
  // A live gadget on some other panel also gives null.
  return g && guiPanelIsLive(panel) && inTree(panel, g->panel) ? g : nullptr;
}

GuiRect guiGadgetScreenRect(const GuiGadget* gadget) {
  const GuiRect p = guiPanelScreenRect(gadget->panel);
  return {p.x + gadget->rect.x, p.y + gadget->rect.y, gadget->rect.w, gadget->rect.h};
}

void guiSetGadgetHelp(GuiGadget* gadget, ResStringTable* table, int32_t number) {
  // A null table or a number of 0 or less keeps the earlier setting, so the two can arrive in
  // separate calls.
  if (table) gadget->helpTable = table;
  if (number > 0) gadget->helpNumber = number;
  if (!gadget->helpTable || gadget->helpNumber <= 0) return;
  const XChar* text = resGetString(gadget->helpTable, gadget->helpNumber);
  gadget->help = text ? std::u16string(text) : std::u16string();
}

// Appends without clearing out. guiMoveFocus relies on this order for Tab.
void guiCollectGadgets(UgPanel* panel, std::vector<GuiGadget*>* out) {
  for (auto& g : panel->gadgets) out->push_back(g.get());
  for (auto& c : panel->children) guiCollectGadgets(c.get(), out);
}
