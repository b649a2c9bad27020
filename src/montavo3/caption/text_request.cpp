/*
 * Draws a layer's text through the host's title library, and measures it by drawing a probe
 * picture and reading its width. The caller owns the picture and frees it with opFreeImage, as
 * probeTextWidth does.
 */
#include "caption/text_request.h"

#include "host/ut.h"
#include "operator_log.h"

Image* requestTextPicture(const Layer* layer, int32_t size, TextPictureInfo* info) {
  // Set before the first return, so an empty text or a failed drawing leaves -1 in the box; result
  // is not reset.
  if (info) info->box[0] = info->box[1] = info->box[2] = info->box[3] = -1;
  // An empty text is the user's choice, not a failure: nothing is drawn.
  if (layer->captionText[0] == 0) return nullptr;
  UtTextRequest request{};
  request.size = sizeof request;
  request.text = layer->captionText;
  request.font = layer->captionFont;
  request.textSize = size;
  request.textFlags = 1;
  request.style = reinterpret_cast<const UtStyle*>(layer->captionStyle);
  Image* picture = utTextImageStyle(&request);
  if (!picture) {
    MO3_ERROR("the title library cannot draw the text of layer %u at size %d", layer->layerId, size);
    return nullptr;
  }
  if (info) {
    for (int i = 0; i < 3; ++i) info->result[i] = request.result[i];
    for (int i = 0; i < 4; ++i) info->box[i] = request.box[i];
  }
  return picture;
}

int32_t probeTextWidth(const Layer* layer) {
  Image* probe = requestTextPicture(layer, kProbeTextSize, nullptr);
  if (!probe) return 0;
  const int32_t width = probe->width;
  opFreeImage(probe);
  return width;
}
