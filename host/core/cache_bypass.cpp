#include "core/cache_bypass.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <emmintrin.h>

namespace {

// The size of the last-level cache as the kernel describes the first processor's
// caches, asked once; 8 MB where it does not say. (The C library's answer counts
// every cache of the machine in some virtual machines.)
size_t lastLevelCacheBytes() {
  static const size_t bytes = [] {
    size_t largest = 0;
    for (int index = 0; index < 8; ++index) {
      const std::string path = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/size";
      FILE* file = std::fopen(path.c_str(), "r");
      if (!file) break;
      unsigned long size = 0;
      char unit = 0;
      if (std::fscanf(file, "%lu%c", &size, &unit) >= 1)
        largest = std::max<size_t>(largest, size << (unit == 'K' ? 10 : unit == 'M' ? 20 : 0));
      std::fclose(file);
    }
    return largest ? largest : size_t{8} << 20;
  }();
  return bytes;
}

}  // namespace

bool bypassesCache(size_t bytes) { return bytes > lastLevelCacheBytes() / 4 * 3; }

void finishStreaming() { _mm_sfence(); }
