/*
 * Builds layers outside the composition, so a refusal or a failure part way leaves the layer list
 * as it was. A new layer is made in a fixed order: the user picks the source, the record is
 * allocated and given that source, then one key is added and sized from it. A copy duplicates the
 * record and its keys but shares neither with the original. The caller links the finished layer
 * into the list.
 */
#include "editor/commands/layer_making.h"

#include "editor/host_requests.h"
#include "format/records.h"
#include "host/main.h"
#include "host/nxtl.h"
#include "key_nodes.h"
#include "model/source_fit.h"
#include "montavo3.h"
#include "operator_log.h"
#include "sources/clip_frames.h"

namespace {

constexpr int16_t kUnrenderedTextHeight = 100;

// The first key: the frame's centre, a third of the frame, or the source's picture
// fitted into that third; a text half the frame wide and as high as its caption.
int32_t addFirstKey(OperatorState* state, Layer* layer) {
  const Composition& c = state->composition;
  Keyframe* key = newKeyframe(c, layer);
  if (!key) {
    MO3_ERROR("no memory for a new layer's key");
    return -1;
  }
  lstAddTail(&layer->keyframes, &key->link);
  if (layer->sourceType == kSourceStill || layer->sourceType == kSourceAnim) {
    // The result is not checked: a source that cannot be fitted still gets its layer, and only a
    // missing key makes this function fail.
    fitSizeToSource(state, layer, key);
  } else if (layer->sourceType == kSourceText) {
    key->width = static_cast<int16_t>(evenDown(c.frameWidth / 2));
    if (fitSizeToSource(state, layer, key) != 0) key->height = kUnrenderedTextHeight;
  }
  return 0;
}

}  // namespace

uint32_t chooseLayerClip(uint32_t startId) {
  const uint32_t id = mainSelectSceneRequesterExt(startId, 1);
  if (id == 0) return 0;
  if (!findClipById(id)) {
    MO3_ERROR("the chosen clip %u is not in the project", id);
    return 0;
  }
  return id;
}

Layer* makeLayer(OperatorState* state, int32_t sourceType) {
  const Composition& c = state->composition;
  uint32_t clip = 0;
  TxName picture{};
  switch (sourceType) {
    case kSourceClip:
      clip = chooseLayerClip(0);
      if (clip == 0) return nullptr;
      break;
    case kSourceStill:
    case kSourceAnim:
      if (!chooseMedia(sourceType == kSourceStill ? kTxRequestStill : kTxRequestAnim, nullptr, &picture))
        return nullptr;
      break;
    case kSourceColour:
    case kSourceText:
      break;
    default:
      return nullptr;
  }
  // A clip layer is captioned with the clip's name, cut to the caption's length.
  const XChar* name = clip ? nslGetAVRecordName(findClipById(clip)) : nullptr;
  Layer* layer = newLayer(c, sourceType, name);
  if (!layer) {
    MO3_ERROR("no memory for a new layer");
    return nullptr;
  }
  layer->sourceClipId = static_cast<int32_t>(clip);
  if (sourceType == kSourceStill) layer->imageName = picture;
  if (sourceType == kSourceAnim) layer->animName = picture;
  if (addFirstKey(state, layer) != 0) {
    // addFirstKey fails only before it links a key, so the list is still empty and no key has to
    // be freed with the record.
    freeLayerRecord(layer);
    return nullptr;
  }
  return layer;
}

Layer* copyLayer(const Layer* layer) {
  Layer* copy = allocLayerRecord();
  if (!copy) {
    MO3_ERROR("no memory to copy layer %u", layer->layerId);
    return nullptr;
  }
  *copy = *layer;
  // The assignment also copied the original's link, list header and path pointer. Left in place
  // they would tie the copy to the original's neighbours, keys and path, so they are reset before
  // the first key is added.
  copy->link = {};
  lstInit(&copy->keyframes);
  copy->path = nullptr;
  copy->boxValid = 0;
  copy->layerId = nxtlGetUniqueID();
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) {
    Keyframe* key = allocKeyRecord();
    if (!key) {
      MO3_ERROR("no memory to copy the keys of layer %u", layer->layerId);
      freeLayerRecord(copy);
      return nullptr;
    }
    *key = *asKey(n);
    key->link = {};
    lstAddTail(&copy->keyframes, &key->link);
  }
  return copy;
}

void fitKeysToSource(OperatorState* state, Layer* layer, bool resetCrop) {
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) {
    Keyframe* key = asKey(n);
    if (!isTimedKey(key)) continue;
    if (resetCrop) clearCrop(key);
    // Cleared before the test below, so a colour layer's keys skip the fit and stay at their size.
    if (layer->sourceType == kSourceColour) key->keepAspect = 0;
    if (isSet(key->keepAspect)) fitSizeToSource(state, layer, key);
  }
}
