#include "render/background.h"

#include <cstring>

#include "host/gx.h"
#include "host/main.h"
#include "host/nsl.h"
#include "host/tx.h"
#include "montavo3.h"
#include "operator_log.h"
#include "render/background_fit.h"
#include "sources/clip_frames.h"

namespace {

// A picture the background leaves undrawn starts transparent: the host's pictures
// come uncleared.
BackgroundOutcome leftBlank(Image* picture, BackgroundOutcome outcome) {
  gxSetImage(picture, kTransparentBlack, 0);
  return outcome;
}

// The frame whose first field is clipField, copied over the picture as it is: video
// under the layers is never blended. A picture at the clip frames' size is read into
// directly.
BackgroundOutcome copyClipFrame(OperatorState* state, Image* picture, int32_t clipField) {
  const Composition& c = state->composition;
  if (picture->width == c.frameWidth && picture->height == clipFrameHeight(c))
    return readClipFrameInto(clipField, picture) == 0 ? kBackgroundDrawn : leftBlank(picture, kBackgroundAlone);
  Image* frame = fetchClipFrame(state, clipField, picture->width, picture->height, 0);
  if (!frame) return leftBlank(picture, kBackgroundAlone);
  std::memcpy(picture->data, frame->data,
              static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 4);
  opFreeImage(frame);
  return kBackgroundDrawn;
}

// A scene clip that loops from the effect's start; without the clip the layers are
// drawn on a transparent picture.
BackgroundOutcome drawClip(OperatorState* state, Image* picture, uint32_t field) {
  const auto clipId = static_cast<uint32_t>(state->composition.backgroundClipId);
  NslAVRecord* clip = mainGetAVRecordFromId(clipId, mainGetActiveProjectNumber());
  if (!clip) return leftBlank(picture, kBackgroundDrawn);
  const int32_t clipField = clipFieldAt(clip, field);
  if (clipField == -1) return kBackgroundDropped;
  return copyClipFrame(state, picture, clipField);
}

// The edited video under the effect at this frame.
BackgroundOutcome drawHostVideo(OperatorState* state, Image* picture, uint32_t field) {
  const int32_t t = static_cast<int32_t>(field / 2);
  const int32_t videoField = nslSBGetFinalFrame(t + state->composition.effectStartFrame, 1);
  if (videoField == -1) {
    MO3_ERROR("the host has no video under the effect at frame %d", t);
    return leftBlank(picture, kBackgroundAlone);
  }
  return copyClipFrame(state, picture, videoField);
}

// An image or the animation's next image over the background colour, fitted by
// backgroundFit.
BackgroundOutcome drawPicture(OperatorState* state, Image* picture, double sx, double sy) {
  const Composition& c = state->composition;
  gxSetImage(picture, c.backgroundColour, 0);
  Image* image = c.backgroundType == kBackgroundImage
                     ? txGetOpImage(&c.backgroundImageName, kImageYUVA, 0)
                     : txGetAnimImage(state->module.renderBackgroundAnim, kImageYUVA, 0, 4);
  if (!image) {
    MO3_ERROR("cannot read the background picture");
    return kBackgroundDropped;
  }
  int32_t result;
  if (c.backgroundFit == 1) result = drawFilled(state, picture, wholePicture(picture), image, sx, sy);
  else if (c.backgroundFit == 2) result = drawStretched(picture, wholePicture(picture), image);
  else result = drawTiled(state, picture, image, sx, sy, TileHeight::kFramePair);
  opFreeImage(image);
  return result == 0 ? kBackgroundDrawn : kBackgroundDropped;
}

}  // namespace

BackgroundOutcome drawBackground(OperatorState* state, Image* picture, uint32_t field, double sx,
                                 double sy) {
  switch (state->composition.backgroundType) {
    case kBackgroundClip: return drawClip(state, picture, field);
    case kBackgroundImage:
    case kBackgroundAnim: return drawPicture(state, picture, sx, sy);
    case kBackgroundColour:
      gxSetImage(picture, state->composition.backgroundColour, 0);
      return kBackgroundDrawn;
    default: return drawHostVideo(state, picture, field);
  }
}
