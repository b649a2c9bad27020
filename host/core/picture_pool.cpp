#include "core/picture_pool.h"

#include <cstdlib>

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

}  // namespace

void* takePixelBuffer(size_t bytes) {
  for (int i = gPool.count - 1; i >= 0; --i) {
    if (gPool.kept[i].bytes != bytes) continue;
    void* data = gPool.kept[i].data;
    gPool.kept[i].data = nullptr;
    dropKept(i);
    return data;
  }
  return std::malloc(bytes);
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
