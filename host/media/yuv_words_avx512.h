// The one-pass conversion's 512-bit kernel (see yuv_words.h), for the processors with
// AVX-512BW.
#pragma once

#include <cstdint>

#include "media/yuv_row.h"
#include "media/yuv_words.h"

// Pixels x0 .. x1 - 1 of the row into out[x0 .. x1 - 1]: x0 even and x1 - x0 a multiple
// of 32. Halved colour is read from column x0 / 2 - 1 (sited between columns) or x0 / 2
// to column x1 / 2, which must exist; every matrix entry must fit in 16 bits.
void yuvRowAvx512(const YuvRow& row, const YuvMatrix& matrix, int32_t x0, int32_t x1, uint32_t* out);
