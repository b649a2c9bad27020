// Fonts of the title library: a family name resolved to a scalable face of the host's
// text library (text/text.h), sized per request.
#pragma once

#include <string>

#include "text/text.h"

// The scalable face of the installed family `name` (case ignored). An unknown name
// falls back to DejaVu Sans and logs one warning the first time it is asked for. Null
// when not even the fallback can be opened. Faces stay open for the life of the process.
TextFace* titleFontFor(const std::u16string& name);
