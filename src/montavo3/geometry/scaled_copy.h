// A resampled copy of a picture at another size.
#pragma once

#include <cstdint>

#include "host/op.h"

// A new width x height picture of the same type (1 or 3) holding picture scaled by the
// host, with picture's pixel aspect. Null (logged) on failure.
Image* scaledCopy(const Image* picture, int32_t width, int32_t height);
