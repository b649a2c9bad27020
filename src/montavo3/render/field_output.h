// Pictures for the host's render requests.
#pragma once

#include <cstdint>

#include "host/op.h"

// A whole frame for the field (both fields interleaved), or null.
Image* renderFullFrame(uint32_t fieldNumber);
// A field at the host's preview size, or null.
Image* renderPreviewField(uint32_t fieldNumber);
