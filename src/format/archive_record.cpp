/*
 * Converts a layer and its keyframes to and from archive records through the field tables
 * layerFields and keyFields. A layer is its own fields, a 4-byte key count, then the keys. Reading
 * takes two calls in that order: readArchiveLayerFields yields the layer and count, then
 * readArchiveKeys appends that many keys. Key times are stored relative to the layer's start.
 */
#include "format/archive_record.h"

#include <algorithm>

#include "format/records.h"
#include "operator_log.h"

namespace {

// Crop edges are inclusive: a 720 x 576 source is whole at 0, 0, 719, 575.
bool cropsWholeSource(const Keyframe& key, const ArchiveWholes& w) {
  return key.cropLeft == 0 && key.cropTop == 0 && key.cropRight == w.sourceWidth - 1 &&
         key.cropBottom == w.sourceHeight - 1;
}

}  // namespace

uint32_t archiveReadVersion(uint32_t stored) { return std::clamp(stored, 1u, kArchiveVersion); }

// Counts one key, since readArchiveLayerFields rejects a layer without any.
size_t smallestArchiveLayer(uint32_t version) {
  return archiveRecordBytes(layerFields(), version) + 4 + archiveRecordBytes(keyFields(), version);
}

void writeArchiveLayerRecord(const Layer& layer, const ArchiveWholes& wholes, ByteWriter* out) {
  writeArchiveFields(layerFields(), &layer, wholes, out);
  out->le(static_cast<uint32_t>(lstCount(&layer.keyframes)), 4);
  for (ListNode* n = lstFirst(&layer.keyframes); n; n = lstNext(n)) {
    // Works on a copy, so the changes below leave the layer's own key untouched.
    Keyframe key = *reinterpret_cast<const Keyframe*>(n);
    key.frame = key.kind == kKeyTimed ? key.frame - layer.startFrame : 0;
    if (key.cropLeft == -1 || cropsWholeSource(key, wholes)) clearCrop(&key);
    writeArchiveFields(keyFields(), &key, wholes, out);
  }
}

Layer* readArchiveLayerFields(ByteReader* in, uint32_t version, const ArchiveWholes& wholes,
                              uint32_t* keyCount, const char* path) {
  Layer* layer = allocLayerRecord();
  if (!layer) {
    MO3_ERROR("out of memory reading %s", path);
    return nullptr;
  }
  readArchiveFields(layerFields(), version, wholes, in, layer);
  *keyCount = static_cast<uint32_t>(in->le(4));
  // Dividing the bytes left avoids a product that a huge count could overflow; 100 bytes left with
  // 40-byte keys allow 2.
  if (!in->ok || *keyCount == 0 || *keyCount > in->left() / archiveRecordBytes(keyFields(), version)) {
    MO3_ERROR("archive %s is cut short in a layer record", path);
    freeLayerRecord(layer);
    return nullptr;
  }
  return layer;
}

// On false the layer stays the caller's, with the keys linked so far. wholes.layerSpan must be at
// least 1, or the clamp's bounds cross.
bool readArchiveKeys(ByteReader* in, uint32_t version, uint32_t count, const ArchiveWholes& wholes,
                     Layer* layer, const char* path) {
  for (uint32_t i = 0; i < count; ++i) {
    Keyframe* key = allocKeyRecord();
    if (!key) {
      MO3_ERROR("out of memory reading %s", path);
      return false;
    }
    readArchiveFields(keyFields(), version, wholes, in, key);
    lstAddTail(&layer->keyframes, &key->link);
    // The stored time is the key's place in the span; a damaged one stays inside it.
    key->frame = layer->startFrame + std::clamp(key->frame, 0, wholes.layerSpan - 1);
    if (key->cropLeft == -1 || key->cropTop == -1 || key->cropRight == -1 || key->cropBottom == -1)
      clearCrop(key);
  }
  return true;
}
