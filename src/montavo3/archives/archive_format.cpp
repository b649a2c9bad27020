#include "archives/archive_format.h"

#include <algorithm>

#include "archives/key_times.h"
#include "format/fields.h"
#include "format/settings_codec.h"
#include "lifecycle/host_facts.h"
#include "model/key_nodes.h"
#include "model/layers.h"
#include "model/source_fit.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

ArchiveWholes projectWholes(const Layer* layer) {
  const Composition& c = gComposition;
  return {c.frameWidth, c.frameHeight, static_cast<int32_t>(c.effectFrames),
          layer->endFrame - layer->startFrame + 1, 0, 0};
}

// The size crops are relative to: the frame for a clip, the picture's for a still
// image or an animation, none for colour areas and texts. False (logged) when the
// picture cannot be opened.
bool measureSource(const Layer* layer, ArchiveWholes* wholes) {
  if (layer->sourceType != kSourceClip && layer->sourceType != kSourceStill && layer->sourceType != kSourceAnim)
    return true;
  SourceSize size;
  if (sourceSize(layer, &size) != 0) {
    MO3_ERROR("the source of an archive layer cannot be opened to measure its crops");
    return false;
  }
  wholes->sourceWidth = size.width;
  wholes->sourceHeight = size.height;
  return true;
}

bool cropsWholeSource(const Keyframe& key, const ArchiveWholes& w) {
  return key.cropLeft == 0 && key.cropTop == 0 && key.cropRight == w.sourceWidth - 1 &&
         key.cropBottom == w.sourceHeight - 1;
}

// A span stored for another effect length, kept inside this one and at least two
// frames long.
void keepSpanInEffect(Layer* layer) {
  const auto frames = static_cast<int32_t>(gComposition.effectFrames);
  layer->startFrame = std::clamp(layer->startFrame, 0, frames - 2);
  layer->endFrame = std::clamp(layer->endFrame, 1, frames - 1);
  if (layer->endFrame <= layer->startFrame) layer->endFrame = layer->startFrame + 1;
}

// The caller has made sure that the bytes hold `count` keys.
bool readKeys(ByteReader* in, uint32_t version, uint32_t count, const ArchiveWholes& wholes, Layer* layer,
              const char* path) {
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
    fitCropToSource(layer, key);
  }
  return true;
}

}  // namespace

uint32_t archiveReadVersion(uint32_t stored) { return std::clamp(stored, 1u, kArchiveVersion); }

size_t smallestArchiveLayer(uint32_t version) {
  return archiveRecordBytes(layerFields(), version) + 4 + archiveRecordBytes(keyFields(), version);
}

int32_t writeArchiveLayer(const Layer* layer, ByteWriter* out) {
  ArchiveWholes wholes = projectWholes(layer);
  if (!measureSource(layer, &wholes)) return -1;
  writeArchiveFields(layerFields(), layer, wholes, out);
  out->le(static_cast<uint32_t>(lstCount(&layer->keyframes)), 4);
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) {
    Keyframe key = *asKey(n);
    // Times count from the layer's start; a path point has none.
    key.frame = isTimedKey(&key) ? key.frame - layer->startFrame : 0;
    if (key.cropLeft == -1 || cropsWholeSource(key, wholes)) clearCrop(&key);
    writeArchiveFields(keyFields(), &key, wholes, out);
  }
  return 0;
}

Layer* readArchiveLayer(ByteReader* in, uint32_t version, const FrameSpan* span, const char* path) {
  Layer* layer = allocLayerRecord();
  if (!layer) {
    MO3_ERROR("out of memory reading %s", path);
    return nullptr;
  }
  ArchiveWholes wholes = projectWholes(layer);
  readArchiveFields(layerFields(), version, wholes, in, layer);
  const auto keyCount = static_cast<uint32_t>(in->le(4));
  if (!in->ok || keyCount == 0 || keyCount > in->left() / archiveRecordBytes(keyFields(), version)) {
    MO3_ERROR("archive %s is cut short in a layer record", path);
    freeLayer(layer);
    return nullptr;
  }
  layer->showPicture = 1;
  applyLoadCorrections(layer);
  checkLayerSources(layer, LostSource::kGreenArea);
  if (span) {
    layer->startFrame = span->start;
    layer->endFrame = span->end;
  } else {
    keepSpanInEffect(layer);
  }
  wholes = projectWholes(layer);
  if (!measureSource(layer, &wholes) || !readKeys(in, version, keyCount, wholes, layer, path)) {
    freeLayer(layer);
    return nullptr;
  }
  normaliseKeyTimes(layer);
  return layer;
}
