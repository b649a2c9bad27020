// What a benchmark produced, checked before it is timed: a change that skips work or
// draws something else must not look faster. Each benchmark keeps the checksum of
// one output picture as its reference, taken from a build whose pictures the tests
// had checked; a change meant to alter those pixels updates the reference with them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "host/op.h"

// FNV-1a over the picture's pixel bytes, row by row (not the padding beyond a row).
inline uint64_t pictureChecksum(const Image* picture) {
  const int bytesPerPixel = picture->type == kImageYUVA ? 4 : picture->type == kImageMask ? 1 : 2;
  uint64_t hash = 0xCBF29CE484222325u;
  for (int32_t y = 0; y < picture->height; ++y) {
    const auto* row = static_cast<const uint8_t*>(picture->data) + static_cast<ptrdiff_t>(y) * picture->lineStride;
    for (int32_t i = 0; i < picture->width * bytesPerPixel; ++i) hash = (hash ^ row[i]) * 0x100000001B3u;
  }
  return hash;
}

// True when the picture is the reference; otherwise the benchmark stops with an
// error that gives both checksums.
inline bool outputIsReference(benchmark::State& state, const Image* picture, uint64_t reference) {
  if (!picture) {
    state.SkipWithError("no output picture to check");
    return false;
  }
  const uint64_t sum = pictureChecksum(picture);
  if (sum == reference) return true;
  char text[128];
  std::snprintf(text, sizeof text, "output checksum 0x%016llx, reference 0x%016llx",
                static_cast<unsigned long long>(sum), static_cast<unsigned long long>(reference));
  state.SkipWithError(text);
  return false;
}
