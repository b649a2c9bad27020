// UTF-8 and UTF-16 conversions for the host's 16-bit texts.
#pragma once

#include <string>

// Invalid UTF-8 bytes become U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);
// Returns false (and converts what it can, lone surrogates as U+FFFD) when the text
// is not well-formed UTF-16.
bool utf16ToUtf8(const std::u16string& text, std::string* out);
