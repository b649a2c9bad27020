// Little-endian byte access for the operator's files: every stored record is read
// and written field by field through these, never by copying a struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

inline void putLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline uint32_t getLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Reads from a byte range; after the first short read every further read fails.
struct ByteReader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool ok = true;

  size_t left() const { return ok ? size - pos : 0; }
  bool take(void* dst, size_t n) {
    if (!ok || size - pos < n) {
      ok = false;
      return false;
    }
    std::memcpy(dst, data + pos, n);
    pos += n;
    return true;
  }
  uint64_t le(size_t n) {
    uint8_t b[8] = {};
    if (!take(b, n)) return 0;
    uint64_t v = 0;
    for (size_t i = n; i-- > 0;) v = v << 8 | b[i];
    return v;
  }
};

struct ByteWriter {
  std::vector<uint8_t> bytes;

  void put(const void* src, size_t n) {
    const auto* p = static_cast<const uint8_t*>(src);
    bytes.insert(bytes.end(), p, p + n);
  }
  void le(uint64_t v, size_t n) {
    for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
};
