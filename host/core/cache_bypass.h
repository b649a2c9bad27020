// Writes too large for the last-level cache go past it. Such a picture is evicted
// before anything reads it back, so caching it buys nothing, and an ordinary store
// first reads each line in from memory only to overwrite it; streaming stores skip
// that read and leave the cache to the data that fits.
#pragma once

#include <cstddef>

// Whether writing a picture spanning `bytes` should stream past the cache: more than
// three quarters of the last-level cache, the share it can keep while other data
// passes through.
bool bypassesCache(size_t bytes);
// Orders every streaming store before the stores that follow; due after streamed
// writes, before another thread may read them.
void finishStreaming();
