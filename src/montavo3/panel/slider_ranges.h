// The fixed ranges of the control panel's sliders, shared by the pages that make them
// and the updaters that set them.
#pragma once

#include <cstdint>

struct SliderRange {
  int32_t minimum, maximum;
};

constexpr SliderRange kTileScaleRange{0, 1000};  // at creation; the image limits it
constexpr SliderRange kCaptionWidthRange{10, 200};
constexpr SliderRange kCaptionSizeRange{10, 500};
constexpr SliderRange kBorderWidthRange{1, 20};
constexpr SliderRange kShadowDistanceRange{1, 100};
constexpr SliderRange kShadowBlurRange{0, 20};
constexpr SliderRange kSoftEdgeRange{0, 50};
constexpr SliderRange kOpacityRange{0, 100};
constexpr SliderRange kAngleRange{0, 359};
constexpr SliderRange kExtraTurnsRange{0, 10};

// Frame ranges of an effect of that many frames.
inline SliderRange startFrameRange(uint32_t effectFrames) {
  return {0, static_cast<int32_t>(effectFrames) - 2};
}
inline SliderRange endFrameRange(uint32_t effectFrames) {
  return {1, static_cast<int32_t>(effectFrames) - 1};
}
inline SliderRange effectFrameRange(uint32_t effectFrames) {
  return {0, static_cast<int32_t>(effectFrames) - 1};
}
