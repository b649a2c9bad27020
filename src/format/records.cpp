/*
 * Creates layer and keyframe records with their starting values and frees them again. Records come
 * zeroed from calloc and go back through free, so they must stay plain data without constructors,
 * and fields that are not set start at 0. A new record is not linked into any list; it belongs to
 * the caller until added to one.
 */
#include "format/records.h"

#include <cstdlib>

#include "format/default_style.h"
#include "host/nxtl.h"
#include "host/ug.h"

namespace {

const XChar kDefaultCaptionFont[] = u"DejaVu Sans";

}  // namespace

Layer* allocLayerRecord() {
  auto* layer = static_cast<Layer*>(std::calloc(1, sizeof(Layer)));
  // Zeroed memory is not relied on as an empty list; the header needs its own setup before keys
  // are added or the layer is freed.
  if (layer) lstInit(&layer->keyframes);
  return layer;
}

Keyframe* allocKeyRecord() { return static_cast<Keyframe*>(std::calloc(1, sizeof(Keyframe))); }

Layer* newLayer(const Composition& c, int32_t sourceType, const XChar* clipName) {
  Layer* layer = allocLayerRecord();
  if (!layer) return nullptr;
  layer->layerId = nxtlGetUniqueID();
  layer->sourceType = sourceType;
  layer->imageChosen = sourceType == kSourceStill ? 1 : 0;
  layer->animChosen = sourceType == kSourceAnim ? 1 : 0;
  layer->fillColour = ugRGB2YUV(0xFFFFFFFF);
  layer->captionFitWidth = sourceType == kSourceText ? 0 : 1;
  // Just a clip source with a name gives its name to the caption; the others start with "Text".
  xcsncpyz(layer->captionText, sourceType == kSourceClip && clipName ? clipName : u"Text",
           kCaptionTextChars);
  layer->captionPosition = 4;
  xcsncpyz(layer->captionFont, kDefaultCaptionFont, kCaptionFontChars);
  layer->captionSize = 350;
  layer->captionWidthPercent = 100;
  setDefaultStyle(layer->captionStyle);
  layer->borderType = 2;
  layer->borderColour = ugRGB2YUV(0x0000FFFF);
  layer->borderWidth = 5;
  layer->showPicture = 1;
  layer->shadowColour = ugRGB2YUV(0x00000066);
  layer->shadowDirection = 2;
  layer->shadowDistance = 10;
  layer->shadowFollowsOpacity = 1;
  layer->startFrame = 0;
  // endFrame is the last frame shown, counted from 0: an effect of 250 frames gives 249.
  layer->endFrame = static_cast<int32_t>(c.effectFrames) - 1;
  return layer;
}

Keyframe* newKeyframe(const Composition& c, const Layer* layer) {
  Keyframe* key = allocKeyRecord();
  if (!key) return nullptr;
  key->kind = kKeyTimed;
  key->x = static_cast<int16_t>(c.frameWidth / 2);
  key->y = static_cast<int16_t>(c.frameHeight / 2);
  key->frame = layer->startFrame;
  key->segmentType = 1;
  key->easeOut = 1;
  key->easeIn = 1;
  // -1 is the marker for no crop value, which the archive stores unscaled.
  key->cropLeft = key->cropTop = key->cropRight = key->cropBottom = -1;
  key->width = static_cast<int16_t>(evenDown(c.frameWidth / 3));
  key->height = static_cast<int16_t>(evenDown(c.frameHeight / 3));
  key->keepAspect = layer->sourceType == kSourceColour ? 0 : 1;
  key->opacity = 255;
  key->angle = 0.0;
  key->turnDirection = 1;
  key->extraTurns = 0;
  return key;
}

void freeLayerRecord(Layer* layer) {
  if (!layer) return;
  // Fetches the first node anew each round, as the previous one is already freed.
  while (ListNode* node = lstFirst(&layer->keyframes)) {
    lstRemove(&layer->keyframes, node);
    std::free(node);
  }
  std::free(layer);
}

void freeLayerRecords(ListHeader* layers) {
  while (ListNode* node = lstFirst(layers)) {
    lstRemove(layers, node);
    // The cast needs the list link to be the first member of Layer.
    freeLayerRecord(reinterpret_cast<Layer*>(node));
  }
}
