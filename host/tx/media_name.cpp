/*
 * Writes and reads fixed-size media name records. Reading strictly means rebuilding the record
 * from its own path and comparing all bytes, so writer and checker cannot drift apart.
 */
#include "tx/media_name.h"

#include <cstring>

namespace {
const uint8_t kKindTag[4] = {'X', 'T', 'p', 0};
}

bool hostMediaNameMake(uint8_t* record, const std::string& path) {
  if (path.empty() || path.size() > static_cast<size_t>(kHostMediaNamePathMax) ||
      path.find('\0') != std::string::npos)
    return false;
  // Clearing first also supplies the path's terminator, as the length limit leaves at least one
  // byte after it.
  std::memset(record, 0, kHostMediaNameBytes);
  std::memcpy(record, kKindTag, sizeof kKindTag);
  std::memcpy(record + kHostMediaNamePathAt, path.data(), path.size());
  return true;
}

std::string hostMediaNameRawPath(const uint8_t* record) {
  const auto* start = reinterpret_cast<const char*>(record + kHostMediaNamePathAt);
  const void* end = std::memchr(start, 0, kHostMediaNameBytes - kHostMediaNamePathAt);
  return end ? std::string(start, static_cast<const char*>(end)) : std::string();
}

bool hostMediaNamePath(const uint8_t* record, std::string* path) {
  const std::string p = hostMediaNameRawPath(record);
  uint8_t expected[kHostMediaNameBytes];
  // An empty or unterminated path already fails in hostMediaNameMake, before the unfilled buffer
  // is compared.
  if (!hostMediaNameMake(expected, p) || std::memcmp(expected, record, kHostMediaNameBytes) != 0)
    return false;
  *path = p;
  return true;
}
