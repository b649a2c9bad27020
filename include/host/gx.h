// Host graphics fill.
#pragma once

#include "host/op.h"

// Sets every pixel of the picture to the colour word (alpha included); 0 or -1.
int32_t gxSetImage(Image* image, uint32_t colour, int32_t flags);
