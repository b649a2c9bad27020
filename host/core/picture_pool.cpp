#include "core/picture_pool.h"

#include <cstdlib>

#include <sys/mman.h>

namespace {

struct KeptBuffer {
  void* data;
  size_t bytes;
};

// Oldest first.
struct PixelPool {
  KeptBuffer kept[kPooledBuffers];
  int count = 0;
  size_t bytes = 0;
};
PixelPool gPool;

void dropKept(int index) {
  std::free(gPool.kept[index].data);
  gPool.bytes -= gPool.kept[index].bytes;
  for (int i = index + 1; i < gPool.count; ++i) gPool.kept[i - 1] = gPool.kept[i];
  --gPool.count;
}

constexpr size_t kHugePage = size_t{2} << 20;

// Buffers of a huge page or more are aligned to one and asked to be backed by them:
// frame-sized copies then miss the address cache far less often.
void* freshBuffer(size_t bytes) {
  if (bytes < kHugePage) return std::malloc(bytes);
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* data = std::aligned_alloc(kHugePage, rounded);
  if (data) madvise(data, rounded, MADV_HUGEPAGE);
  return data;
}

}  // namespace

void* takePixelBuffer(size_t bytes) {
  for (int i = gPool.count - 1; i >= 0; --i) {
    if (gPool.kept[i].bytes != bytes) continue;
    void* data = gPool.kept[i].data;
    gPool.kept[i].data = nullptr;
    dropKept(i);
    return data;
  }
  return freshBuffer(bytes);
}

void keepPixelBuffer(void* data, size_t bytes) {
  if (!data) return;
  if (bytes < kPooledFromBytes || bytes > kPooledBytes) {
    std::free(data);
    return;
  }
  while (gPool.count > 0 && (gPool.count == kPooledBuffers || gPool.bytes + bytes > kPooledBytes))
    dropKept(0);
  gPool.kept[gPool.count++] = {data, bytes};
  gPool.bytes += bytes;
}

void releasePixelBuffers() {
  while (gPool.count > 0) dropKept(gPool.count - 1);
}

int keptPixelBuffers() { return gPool.count; }
