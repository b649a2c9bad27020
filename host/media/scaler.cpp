/*
 * Lends out the one swscale context that each MediaScaler owns.
 */
#include "media/scaler.h"

extern "C" {
#include <libswscale/swscale.h>
}

MediaScaler::~MediaScaler() { sws_freeContext(context); }

SwsContext* mediaScalerFor(MediaScaler* scaler, int sourceWidth, int sourceHeight,
                           int sourceFormat, int width, int height, int format) {
  constexpr int kFlags = SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_BITEXACT;
  // When a parameter differs, swscale frees the old context, so the result must replace the stored
  // pointer and contexts returned earlier may dangle.
  scaler->context = sws_getCachedContext(
      scaler->context, sourceWidth, sourceHeight, static_cast<AVPixelFormat>(sourceFormat), width,
      height, static_cast<AVPixelFormat>(format), kFlags, nullptr, nullptr, nullptr);
  return scaler->context;
}
