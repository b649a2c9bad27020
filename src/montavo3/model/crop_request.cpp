/*
 * Lets the user choose a keyframe's crop on the layer's source picture in the host's image
 * requester. The stored crop goes in as a position and size, and the confirmed one comes back
 * through evenDown into the key. The result is 1 only when the key's crop has changed.
 */
#include "host/ug.h"
#include "host/ureq.h"
#include "model/source_fit.h"
#include "montavo3.h"
#include "operator_log.h"

int32_t cropRequest(OperatorState* state, const Layer* layer, Keyframe* key) {
  Image* picture = sourcePicture(state, layer);
  if (!picture) return 0;
  // A left edge of -1 marks a key without a crop.
  const bool whole = key->cropLeft == -1;
  UreqImageRecord request{};
  request.minWidth = request.minHeight = 10;
  request.maxWidth = request.maxHeight = 999;
  request.left = whole ? 0 : key->cropLeft;
  request.top = whole ? 0 : key->cropTop;
  // Right and bottom are inclusive: edges 10 and 109 give a width of 100.
  request.width = whole ? picture->width : static_cast<int16_t>(key->cropRight - key->cropLeft + 1);
  request.height = whole ? picture->height : static_cast<int16_t>(key->cropBottom - key->cropTop + 1);
  request.picture = picture;
  request.pictureAspect = picture->pixelAspect;
  request.screenAspect = ugGetPixelAspect();
  const int32_t failed = ureqImageRequest(&request);
  if (failed) MO3_ERROR("the crop requester failed");
  // Failure and cancelling both leave the key as it was.
  if (failed || request.confirmed != 1) {
    opFreeImage(picture);
    return 0;
  }
  // Kept so that confirming an unchanged crop reports 0.
  const Keyframe before = *key;
  const int32_t left = evenDown(request.left);
  const int32_t top = evenDown(request.top);
  const int32_t width = evenDown(request.width);
  const int32_t height = evenDown(request.height);
  if (left == 0 && top == 0 && width == picture->width && height == picture->height) {
    clearCrop(key);
  } else {
    key->cropLeft = static_cast<int16_t>(left);
    key->cropTop = static_cast<int16_t>(top);
    key->cropRight = static_cast<int16_t>(left + width - 1);
    key->cropBottom = static_cast<int16_t>(top + height - 1);
  }
  opFreeImage(picture);
  return key->cropLeft != before.cropLeft || key->cropTop != before.cropTop ||
                 key->cropRight != before.cropRight || key->cropBottom != before.cropBottom
             ? 1
             : 0;
}
