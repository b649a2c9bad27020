// 16-bit text helpers. 8-bit input is read as UTF-8 and written as UTF-16.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/xc.h"
#include "xc/utf.h"

// Copies up to and including the terminator with no bound, so dst must have room for all of src.
XChar* xcscpy(XChar* dst, const XChar* src) {
  XChar* d = dst;
  while ((*d++ = *src++) != 0) {
  }
  return dst;
}

// The capacity counts 16-bit units, terminator included: 4 keeps at most three characters. With 0
// nothing is written, not even the terminator.
XChar* xcsncpyz(XChar* dst, const XChar* src, size_t capacity) {
  if (capacity == 0) return dst;
  size_t i = 0;
  for (; i + 1 < capacity && src[i]; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

size_t xcslen(const XChar* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

namespace {

// Formats one conversion of an 8-bit printf format with its argument.
std::string formatOne(const std::string& directive, char conversion, va_list* args) {
  // One conversion yields at most 511 bytes; snprintf cuts the rest.
  char buf[512];
  const bool isLong = directive.find('l') != std::string::npos;
  // A directive with "ll" also sets isLong, so the branches below must test isLongLong first to
  // read an argument of the right width.
  const bool isLongLong = directive.find("ll") != std::string::npos;
  const bool isSize = directive.find('z') != std::string::npos;
  switch (conversion) {
    case 'd': case 'i':
      if (isLongLong) std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, long long));
      else if (isLong) std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, long));
      else if (isSize) std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, size_t));
      else std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, int));
      return buf;
    case 'u': case 'x': case 'X': case 'o':
      if (isLongLong) std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, unsigned long long));
      else if (isLong) std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, unsigned long));
      else if (isSize) std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, size_t));
      else std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, unsigned));
      return buf;
    case 'c':
      std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, int));
      return buf;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
      std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, double));
      return buf;
    case 's':
      std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, const char*));
      return buf;
    default:
      // An unlisted conversion comes out as written, and no argument is read for it.
      return directive;
  }
}

}  // namespace

// Builds the whole text first, then cuts it to fit. The result is the number of units stored, not
// the length needed: "n=%d%%" with 50 makes "n=50%", and a capacity of 4 stores "n=5" and returns
// 3.
int32_t vsxprintf(XChar* dst, size_t capacity, const char* format, va_list argsIn) {
  std::u16string out;
  va_list args;
  va_copy(args, argsIn);  // a local copy, so its address can be handed on
  for (const char* p = format; *p;) {
    if (*p != '%') {
      const char* start = p;
      while (*p && *p != '%') ++p;
      // The literal run is converted in one piece, so a multi-byte character is never split; a '%'
      // byte cannot occur inside one.
      out += utf8ToUtf16(std::string(start, p));
      continue;
    }
    if (p[1] == '%') {
      out += u'%';
      p += 2;
      continue;
    }
    // start keeps the whole directive for snprintf. The scan tests *p before strchr, which would
    // also find the terminating zero and run past the end.
    const char* start = p++;
    while (*p && std::strchr("-+ #0123456789.hlzjt", *p)) ++p;
    // A format that ends inside a directive drops that directive and keeps the text before it.
    if (!*p) break;
    const char conversion = *p++;
    // 16-bit strings skip snprintf, so width and precision have no effect here and the 511-byte
    // limit does not apply; null adds nothing.
    if (conversion == 'S') {
      const XChar* text = va_arg(args, const XChar*);
      out += text ? std::u16string(text) : std::u16string();
      continue;
    }
    out += utf8ToUtf16(formatOne(std::string(start, p), conversion, &args));
  }
  va_end(args);
  // Must come before the subtraction below, where capacity - 1 would wrap around to a huge size.
  if (capacity == 0) return 0;
  const size_t n = out.size() < capacity - 1 ? out.size() : capacity - 1;
  std::memcpy(dst, out.data(), n * sizeof(XChar));
  dst[n] = 0;
  return static_cast<int32_t>(n);
}

int32_t sxprintf(XChar* dst, size_t capacity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int32_t n = vsxprintf(dst, capacity, format, args);
  va_end(args);
  return n;
}

// The format goes through UTF-8 so that one parser serves both overloads.
int32_t sxprintf(XChar* dst, size_t capacity, const XChar* format, ...) {
  std::string utf8;
  utf16ToUtf8(format, &utf8);
  va_list args;
  va_start(args, format);
  const int32_t n = vsxprintf(dst, capacity, utf8.c_str(), args);
  va_end(args);
  return n;
}
