// The kind records by GadgetKind.
#include "gui/gadget_kinds.h"

#include <iterator>

namespace {

// In the order of GadgetKind.
const GuiGadgetKind* const kKinds[] = {
    &kGuiImageButtonKind, &kGuiCheckBoxKind,     &kGuiSliderKind, &kGuiPopupKind,
    &kGuiTextButtonKind,  &kGuiTextGadgetKind,   &kGuiStringGadgetKind, &kGuiTabKind,
    &kGuiListKind,        &kGuiSwatchKind,       &kGuiIconKind,   &kGuiPictureKind,
};
// Checks the count, not the order, and relies on kPicture being the last kind.
static_assert(std::size(kKinds) == static_cast<size_t>(GadgetKind::kPicture) + 1, "a record for every kind");

}  // namespace

// The kind indexes the table unchecked, so it must be a real enumerator.
const GuiGadgetKind& guiGadgetKind(GadgetKind kind) { return *kKinds[static_cast<size_t>(kind)]; }
