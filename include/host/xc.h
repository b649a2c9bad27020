// Host 16-bit text helpers.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

using XChar = char16_t;

// Copies the zero-terminated src into dst; returns dst.
XChar* xcscpy(XChar* dst, const XChar* src);
// Copies at most capacity - 1 characters and always terminates; returns dst.
XChar* xcsncpyz(XChar* dst, const XChar* src, size_t capacity);
size_t xcslen(const XChar* text);
// printf into a 16-bit buffer of `capacity` characters. The format is 8-bit; %s takes
// an 8-bit string and %S a 16-bit one. Returns the characters written.
int32_t sxprintf(XChar* dst, size_t capacity, const char* format, ...);
// The same with a 16-bit format (texts from the string table).
int32_t sxprintf(XChar* dst, size_t capacity, const XChar* format, ...);
int32_t vsxprintf(XChar* dst, size_t capacity, const char* format, va_list args);
