// Pictures the look operations make, with the failure logged where it happens.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "host/op.h"

// A new picture whose pixels are not set: for callers that write every one of them.
// Null after logging what it was meant for.
Image* newUnclearedPicture(int32_t width, int32_t height, int32_t type, const char* purpose);
// A new zeroed picture, or null after logging what it was meant for.
Image* newPicture(int32_t width, int32_t height, int32_t type, const char* purpose);
// The source resampled into a new picture of the size and of the source's type, or
// null after logging; the source stays the caller's.
Image* resampledPicture(const Image* source, int32_t width, int32_t height, const char* purpose);
// Frees each picture that is there.
void freePictures(std::initializer_list<Image*> pictures);
