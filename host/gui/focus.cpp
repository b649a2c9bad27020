/*
 * Decides which gadgets can take the keyboard and steps the focus between them. The request stores
 * only a handle, so a focused gadget that has been destroyed resolves to null, and the next move
 * starts from an end of the order.
 */
#include "gui/focus.h"

#include <vector>

#include "gui/gadget_draw.h"
#include "gui/gui_state.h"

bool guiFocusable(const GuiGadget* g) {
  if (g->disabled || g->slider.isVirtual) return false;
  if (g->kind == GadgetKind::kTextGadget || g->kind == GadgetKind::kIcon) return false;
  if (g->kind == GadgetKind::kPicture) return g->picture.selectable || g->picture.cropEditable;
  return true;
}

GuiGadget* guiFocusedGadget(GuiRequest* request) {
  if (!request || !request->focus) return nullptr;
  GuiGadget* g = guiGadget(request->focus);
  return g && g->panel->request == request ? g : nullptr;
}

void guiSetFocus(GuiRequest* request, GuiGadget* g) {
  if (!request) return;
  // Looked up before focus is overwritten, or the gadget losing it could not be redrawn.
  GuiGadget* old = guiFocusedGadget(request);
  request->focus = g ? g->handle : kUgNoElement;
  if (old && old != g) guiDrawGadget(old);
  if (g) guiDrawGadget(g);
}

void guiMoveFocus(GuiRequest* request, bool backwards) {
  if (!request) return;
  std::vector<GuiGadget*> all;
  guiCollectGadgets(request->root.get(), &all);
  std::vector<GuiGadget*> order;
  for (GuiGadget* g : all)
    if (guiFocusable(g)) order.push_back(g);
  if (order.empty()) return;
  const GuiGadget* current = guiFocusedGadget(request);
  size_t at = order.size();
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == current) at = i;
  size_t next;
  // Stepping back adds size - 1 because the index is unsigned: among 4 gadgets, back from 0 is (0
  // + 3) % 4 = 3.
  if (at == order.size()) next = backwards ? order.size() - 1 : 0;
  else next = (at + (backwards ? order.size() - 1 : 1)) % order.size();
  guiSetFocus(request, order[next]);
}
