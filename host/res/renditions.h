// Pictures of the image tables drawn at other sizes. Every picture a table hands out
// comes from an icon script, so it is drawn afresh at the size asked rather than
// scaled from another size.
#pragma once

#include <cstdint>

#include "host/res.h"

// Side of the pictures resGetImage hands out (the longer side for non-square grids).
constexpr int32_t kResImageSize = 64;

// The picture number of the table drawn to fit size x size, keeping its aspect;
// owned by the table. Null when the table has no such number.
const ResImage* resScaledImage(ResImageTable* table, int32_t number, int32_t size);
// The same for a picture some table handed out; null for a picture of no table.
const ResImage* resRendition(const ResImage* image, int32_t size);
