#include "archives/archive_format.h"

#include <algorithm>

#include "archives/key_times.h"
#include "format/settings_codec.h"
#include "key_nodes.h"
#include "lifecycle/host_facts.h"
#include "model/layers.h"
#include "model/source_fit.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

// The project's wholes for a layer of `layerSpan` frames.
ArchiveWholes projectWholes(OperatorState* state, int32_t layerSpan) {
  const Composition& c = state->composition;
  return {c.frameWidth, c.frameHeight, static_cast<int32_t>(c.effectFrames), layerSpan, 0, 0};
}

int32_t spanOf(const Layer* layer) { return layer->endFrame - layer->startFrame + 1; }

// The size crops are relative to: the frame for a clip, the picture's for a still
// image or an animation, none for colour areas and texts. False (logged) when the
// picture cannot be opened.
bool measureSource(OperatorState* state, const Layer* layer, ArchiveWholes* wholes) {
  if (layer->sourceType != kSourceClip && layer->sourceType != kSourceStill && layer->sourceType != kSourceAnim)
    return true;
  SourceSize size;
  if (sourceSize(state, layer, &size) != 0) {
    MO3_ERROR("the source of an archive layer cannot be opened to measure its crops");
    return false;
  }
  wholes->sourceWidth = size.width;
  wholes->sourceHeight = size.height;
  return true;
}

// A span stored for another effect length, kept inside this one and at least two
// frames long.
void keepSpanInEffect(OperatorState* state, Layer* layer) {
  const auto frames = static_cast<int32_t>(state->composition.effectFrames);
  layer->startFrame = std::clamp(layer->startFrame, 0, frames - 2);
  layer->endFrame = std::clamp(layer->endFrame, 1, frames - 1);
  if (layer->endFrame <= layer->startFrame) layer->endFrame = layer->startFrame + 1;
}

}  // namespace

int32_t writeArchiveLayer(OperatorState* state, const Layer* layer, ByteWriter* out) {
  ArchiveWholes wholes = projectWholes(state, spanOf(layer));
  if (!measureSource(state, layer, &wholes)) return -1;
  writeArchiveLayerRecord(*layer, wholes, out);
  return 0;
}

Layer* readArchiveLayer(OperatorState* state, ByteReader* in, uint32_t version,
                        const FrameSpan* span, const char* path) {
  uint32_t keyCount = 0;
  // A layer's own fields are not relative to its span.
  Layer* layer = readArchiveLayerFields(in, version, projectWholes(state, 0), &keyCount, path);
  if (!layer) return nullptr;
  layer->showPicture = 1;
  applyLoadCorrections(layer);
  checkLayerSources(state->home, layer, LostSource::kGreenArea);
  if (span) {
    layer->startFrame = span->start;
    layer->endFrame = span->end;
  } else {
    keepSpanInEffect(state, layer);
  }
  ArchiveWholes wholes = projectWholes(state, spanOf(layer));
  if (!measureSource(state, layer, &wholes) || !readArchiveKeys(in, version, keyCount, wholes,
      layer, path)) {
    freeLayer(layer);
    return nullptr;
  }
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) fitCropToSource(state, layer,
                                                                                     asKey(n));
  normaliseKeyTimes(state, layer);
  return layer;
}
