// The swscale contexts of the host: every resampling and every conversion of a
// decoded frame into host pixels goes through one of these.
#pragma once

struct SwsContext;

// A context kept between calls and made again only when sizes or formats change.
struct MediaScaler {
  SwsContext* context = nullptr;
  MediaScaler() = default;
  MediaScaler(const MediaScaler&) = delete;
  MediaScaler& operator=(const MediaScaler&) = delete;
  ~MediaScaler();
};

// The scaler's context for these sizes and FFmpeg pixel formats, or null. It
// resamples bicubically with accurate rounding and bit-exact arithmetic, so that a
// render gives the same pixels on every processor.
SwsContext* mediaScalerFor(MediaScaler* scaler, int sourceWidth, int sourceHeight,
                           int sourceFormat, int width, int height, int format);
