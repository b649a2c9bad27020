// What tells a file apart from an earlier version of itself: its size and the time
// of its last change.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

struct FileIdentity {
  int64_t size = -1;      // -1: no such file
  int64_t modified = -1;  // nanoseconds
  bool operator==(const FileIdentity&) const = default;
};

inline FileIdentity fileIdentity(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return {};
  return {static_cast<int64_t>(info.st_size),
          static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}
