// The record of each gadget kind, found by the kind; only the dispatch reads them.
#pragma once

#include "gui/gadget_kind.h"

const GuiGadgetKind& guiGadgetKind(GadgetKind kind);

// The records, one in each kind's file.
extern const GuiGadgetKind kGuiImageButtonKind;
extern const GuiGadgetKind kGuiTextButtonKind;
extern const GuiGadgetKind kGuiSwatchKind;
extern const GuiGadgetKind kGuiCheckBoxKind;
extern const GuiGadgetKind kGuiSliderKind;
extern const GuiGadgetKind kGuiPopupKind;
extern const GuiGadgetKind kGuiTextGadgetKind;
extern const GuiGadgetKind kGuiStringGadgetKind;
extern const GuiGadgetKind kGuiTabKind;
extern const GuiGadgetKind kGuiListKind;
extern const GuiGadgetKind kGuiIconKind;
extern const GuiGadgetKind kGuiPictureKind;
