// Host pictures (type-1 YUVA words) as screen words, for showing them in the GUI.
#pragma once

#include "gui/elements.h"
#include "host/op.h"

// The picture's pixels converted into the gadget's picture, blended by their alpha
// over the backdrop (a screen word) or, with backdrop 0, taken as opaque; false for
// a picture that is not type 1 or has no pixels.
bool guiPictureFromImage(GuiPicture* picture, const Image* image, uint32_t backdrop = 0);
