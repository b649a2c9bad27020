// Pixel buffers of freed pictures, kept for the next picture of the same size (to
// the next 2 MiB for buffers of 2 MiB or more).
//
// A render allocates and frees the same few frame-sized pictures for every field, and
// memory fresh from the system costs a page fault every 4 KB, more than drawing into
// it. Buffers below kPooledFromBytes go straight back to malloc. Host calls come from
// one thread, so the pool takes no lock.
#pragma once

#include <cstddef>

constexpr size_t kPooledFromBytes = 64 * 1024;
constexpr int kPooledBuffers = 32;
constexpr size_t kPooledBytes = size_t{256} << 20;

// A buffer of exactly `bytes`, a kept one when there is one; null when out of memory.
void* takePixelBuffer(size_t bytes);
// Keeps the buffer for a later take (dropping the oldest kept ones past the limits),
// or frees it.
void keepPixelBuffer(void* data, size_t bytes);
// Frees every kept buffer.
void releasePixelBuffers();
// How many buffers are kept, for tests.
int keptPixelBuffers();
