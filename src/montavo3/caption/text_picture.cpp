/*
 * Decides at which size a layer's text is drawn and has requestTextPicture draw it. Fitted texts
 * are probed first and then requested at the size that gives the wanted width, while fixed
 * captions are drawn at their own size and the picture is scaled afterwards. A picture that is
 * returned belongs to the caller.
 */
#include "caption/text_picture.h"

#include "caption/text_size.h"
#include "geometry/scaled_copy.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

// Fixed captions are laid out for a frame this wide, then scaled to the real one.
constexpr double kFixedCaptionFrameWidth = 4096.0;

// The text at the size that makes it `width` wide, found with the size-100 probe.
Image* fittedText(const Layer* layer, double width, TextPictureInfo* info) {
  const int32_t probeWidth = probeTextWidth(layer);
  // Zero means an empty text or a failed drawing, and sizeForWidth would divide by it.
  if (probeWidth == 0) return nullptr;
  return requestTextPicture(layer, sizeForWidth(width, probeWidth), info);
}

// Percent of a width, in unsigned integers as the caption's width is defined.
double captionTarget(const Layer* layer, int32_t width) {
  // The integer division drops the fraction: 50 percent of 1921 is 960, not 960.5.
  return static_cast<uint32_t>(width) * static_cast<uint32_t>(layer->captionWidthPercent) / 100u;
}

Image* fixedCaption(const Layer* layer, int32_t zoomDivisor, int32_t referenceWidth,
                    TextPictureInfo* info) {
  if (zoomDivisor <= 0 || referenceWidth <= 0) {
    MO3_ERROR("no caption of layer %u at zoom divisor %d and reference width %d", layer->layerId,
              zoomDivisor, referenceWidth);
    return nullptr;
  }
  const uint32_t size = static_cast<uint32_t>(layer->captionSize) / static_cast<uint32_t>(zoomDivisor);
  Image* drawn = requestTextPicture(layer, static_cast<int32_t>(size), info);
  // A reference width of 2048 gives f = 2, so a drawn picture of 800 by 100 becomes 400 by 50. At
  // 4096 the picture is returned without a copy.
  const double f = kFixedCaptionFrameWidth / referenceWidth;
  if (!drawn || f == 1.0) return drawn;
  Image* scaled = scaledCopy(drawn, static_cast<int32_t>(drawn->width / f),
                             static_cast<int32_t>(drawn->height / f));
  // The unscaled picture is freed even when the scaled copy failed, and the caller then gets that
  // null.
  opFreeImage(drawn);
  return scaled;
}

}  // namespace

Image* makeTextPicture(const Layer* layer, int32_t width, int32_t zoomDivisor,
                       int32_t referenceWidth, TextPictureInfo* info) {
  if (!layer) {
    MO3_ERROR("no layer to draw a text for");
    return nullptr;
  }
  if (layer->sourceType == kSourceText) return fittedText(layer, width, info);
  if (layer->captionFitWidth != 0) return fittedText(layer, captionTarget(layer, width), info);
  return fixedCaption(layer, zoomDivisor, referenceWidth, info);
}

Image* makeTextPictureSized(OperatorState* state, const Layer* layer, int32_t position) {
  if (!layer) {
    MO3_ERROR("no layer to draw a text for");
    return nullptr;
  }
  if (layer->sourceType != kSourceText) {
    if (layer->captionFitWidth != 0) {
      return fittedText(layer, captionTarget(layer, widestKeyWidth(layer)), nullptr);
    }
    return requestTextPicture(layer, layer->captionSize, nullptr);
  }
  // The table must have been filled before this call, and position must be an index within it.
  if (!state->render.textSizes || position < 0 || position >= state->render.textSizeCount) {
    MO3_ERROR("no text size for layer position %d", position);
    return nullptr;
  }
  return requestTextPicture(layer, state->render.textSizes[position], nullptr);
}
