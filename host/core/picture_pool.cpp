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

// What a buffer of `bytes` really holds: buffers of a huge page or more are whole
// huge pages, so that pictures whose size changes a little from frame to frame (a
// turning layer's bounds) still find a kept buffer.
size_t capacityOf(size_t bytes) {
  return bytes < kHugePage ? bytes : (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// Buffers of a huge page or more are aligned to one and asked to be backed by them:
// frame-sized copies then miss the address cache far less often.
void* freshBuffer(size_t capacity) {
  if (capacity < kHugePage) return std::malloc(capacity);
  void* data = std::aligned_alloc(kHugePage, capacity);
  if (data) madvise(data, capacity, MADV_HUGEPAGE);
  return data;
}

}  // namespace

void* takePixelBuffer(size_t bytes) {
  const size_t capacity = capacityOf(bytes);
  for (int i = gPool.count - 1; i >= 0; --i) {
    if (gPool.kept[i].bytes != capacity) continue;
    void* data = gPool.kept[i].data;
    gPool.kept[i].data = nullptr;
    dropKept(i);
    return data;
  }
  return freshBuffer(capacity);
}

void keepPixelBuffer(void* data, size_t size) {
  if (!data) return;
  const size_t bytes = capacityOf(size);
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
