/*
 * Fetches the picture a layer's source stands for, measures it, and adjusts a key's crop and size
 * to it. Stills and animations are measured by fetching the picture and freeing it again, while a
 * clip's size is taken from the composition's frame. Crop and size fitting both start from that
 * one measurement, so crop edges are pixels of the measured source. The size fit uses a key's crop
 * edges as they stand, so a crop that may not suit the source has to go through the crop fit
 * first.
 */
#include "model/source_fit.h"

#include "caption/text_picture.h"
#include "host/tx.h"
#include "montavo3.h"
#include "operator_log.h"
#include "sources/clip_frames.h"
#include "sources/layer_source.h"

namespace {

// A clip stands still on its reference frame.
Image* clipStill(OperatorState* state, int32_t clipId) {
  NslAVRecord* scene = findClipById(static_cast<uint32_t>(clipId));
  if (!scene) {
    MO3_ERROR("clip %d is not in the project", clipId);
    return nullptr;
  }
  const int32_t frame = nslAVRecordGetReferenceFrame(scene);
  if (frame == -1) {
    MO3_ERROR("clip %d has no reference frame", clipId);
    return nullptr;
  }
  const Composition& c = state->composition;
  // The position passed on is twice the frame number: reference frame 100 asks for 200.
  return fetchClipStill(state, 2 * frame, c.frameWidth, c.frameHeight);
}

// A text is laid out at the key's width; the key becomes as high as the result.
int32_t fitTextHeight(OperatorState* state, const Layer* layer, Keyframe* key) {
  // The text is rendered only to be measured; its picture is freed as soon as the height has been
  // read.
  Image* picture = makeTextPicture(layer, key->width, 1, state->composition.frameWidth, nullptr);
  if (!picture) {
    MO3_ERROR("cannot render the text of layer %u to fit its key", layer->layerId);
    return -1;
  }
  key->height = static_cast<int16_t>(evenDown(picture->height));
  opFreeImage(picture);
  return 0;
}

}  // namespace

Image* sourcePicture(OperatorState* state, const Layer* layer) {
  switch (layer->sourceType) {
    case kSourceClip:
      return clipStill(state, layer->sourceClipId);
    case kSourceStill: {
      Image* picture = txGetOpImage(&layer->imageName, kImageYUVA, 0);
      if (!picture) MO3_ERROR("cannot read the layer's image");
      return picture;
    }
    case kSourceAnim:
      return firstAnimationImage(&layer->animName, 0);
    default:
      return nullptr;
  }
}

int32_t sourceSize(OperatorState* state, const Layer* layer, SourceSize* size) {
  const Composition& c = state->composition;
  // Clip pictures are fetched at the frame size, so no fetch is needed here, and the answer is 0
  // even for a clip that is not in the project.
  if (layer->sourceType == kSourceClip) {
    *size = {c.frameWidth, c.frameHeight, c.frameAspect};
    return 0;
  }
  if (layer->sourceType != kSourceStill && layer->sourceType != kSourceAnim) return -1;
  Image* picture = sourcePicture(state, layer);
  if (!picture) return -1;
  *size = {picture->width, picture->height, picture->pixelAspect};
  opFreeImage(picture);
  return 0;
}

int32_t fitCropToSource(OperatorState* state, const Layer* layer, Keyframe* key) {
  // A cropLeft of -1 marks a key without a crop; the other three edges are then not looked at.
  if (key->cropLeft == -1) return 0;
  SourceSize source;
  // The size is asked for first, so `source` is not read when that fails. Edges are inclusive: a
  // source 720 wide allows a cropRight of 719 at most.
  if (sourceSize(state, layer, &source) == 0 && key->cropLeft <= source.width - 1 &&
      key->cropRight <= source.width - 1 && key->cropTop <= source.height - 1 &&
      key->cropBottom <= source.height - 1)
    return 0;
  clearCrop(key);
  return -1;
}

int32_t fitSizeToSource(OperatorState* state, const Layer* layer, Keyframe* key) {
  const Composition& c = state->composition;
  switch (layer->sourceType) {
    case kSourceColour:
      key->keepAspect = 0;
      return 0;
    case kSourceText:
      return fitTextHeight(state, layer, key);
  }
  SourceSize source;
  if (sourceSize(state, layer, &source) != 0) {
    MO3_ERROR("the layer's source has no size to fit the key to");
    return -1;
  }
  // Both edges belong to the crop, hence the 1 added: cropLeft 100 and cropRight 299 give a width
  // of 200.
  const bool cropped = key->cropLeft != -1;
  auto width = static_cast<int16_t>(cropped ? key->cropRight - key->cropLeft + 1 : source.width);
  auto height = static_cast<int16_t>(cropped ? key->cropBottom - key->cropTop + 1 : source.height);
  // Width and height go in as the source's size and come back as the fitted one. The key is
  // written only after success, so a failure leaves its size as it was.
  if (opCalcDims(&width, &height, source.aspect, key->width, key->height, c.frameAspect, 4) != 0) {
    MO3_ERROR("cannot fit a %dx%d source into %dx%d", width, height, key->width, key->height);
    return -1;
  }
  key->width = static_cast<int16_t>(evenDown(width));
  key->height = static_cast<int16_t>(evenDown(height));
  return 0;
}
