/*
 * Looks pictures up by comparing the key with each slot in turn, and stamps hits and insertions
 * from one counter, so the smallest stamp marks the slot to reuse.
 */
#include "sources/picture_cache.h"

const Image* findCachedPicture(PictureCache* cache, const CachedPictureKey& key) {
  for (CachedPicture& slot : cache->slots) {
    if (!slot.picture || slot.key != key) continue;
    slot.lastUse = ++cache->uses;
    return slot.picture;
  }
  return nullptr;
}

const Image* keepCachedPicture(PictureCache* cache, const CachedPictureKey& key, Image* picture) {
  CachedPicture* oldest = &cache->slots[0];
  for (CachedPicture& slot : cache->slots) {
    // Taking an empty slot at once keeps pictures from being evicted while there is room.
    if (!slot.picture) {
      oldest = &slot;
      break;
    }
    if (slot.lastUse < oldest->lastUse) oldest = &slot;
  }
  opFreeImage(oldest->picture);
  *oldest = {key, picture, ++cache->uses};
  return picture;
}

void emptyPictureCache(PictureCache* cache) {
  for (CachedPicture& slot : cache->slots) opFreeImage(slot.picture);
  *cache = PictureCache{};
}
