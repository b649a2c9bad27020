// Pictures the editor's preview keeps between refreshes: clip frames read, de-interlaced
// and scaled cost far more to make than to copy, and most refreshes show the same
// frames again (a drag, a value changed on one layer, the view redrawn). Each picture
// is found by everything it was made from, so a change of frame, size, crop or option
// finds nothing and makes a new one. The host's clips do not change under an open
// editor: the cache is emptied when the editor opens and closes.
#pragma once

#include <cstdint>

#include "host/op.h"

enum CachedPictureKind : int32_t {
  kNoCachedPicture = 0,
  kCachedFrame = 1,        // a clip frame at width x height (a background)
  kCachedScaledCrop = 2,   // a clip frame at frame size, its crop scaled to width x height
};

// What a cached picture was made from; all fields take part in finding it.
struct CachedPictureKey {
  int32_t kind;
  int32_t clipField;     // first field of the frame, in the host's clip space
  int32_t smoothed;      // 1: the two fields were de-interlaced
  int32_t sourceWidth, sourceHeight;
  int32_t cropLeft, cropTop, cropRight, cropBottom;  // the layer state's crop
  int32_t width, height;  // of the picture kept

  bool operator==(const CachedPictureKey&) const = default;
};

constexpr int32_t kCachedPictureSlots = 8;

struct CachedPicture {
  CachedPictureKey key;
  Image* picture;
  uint64_t lastUse;
};

// Least recently used pictures make room for new ones.
struct PictureCache {
  CachedPicture slots[kCachedPictureSlots];
  uint64_t uses;
};

// The picture kept under the key, still the cache's, or null.
const Image* findCachedPicture(PictureCache* cache, const CachedPictureKey& key);
// Keeps the picture under the key in place of the least recently used one; the cache
// owns it from now on. Returns it.
const Image* keepCachedPicture(PictureCache* cache, const CachedPictureKey& key, Image* picture);
void emptyPictureCache(PictureCache* cache);
