#include "preview/preview_background.h"

#include <algorithm>
#include <cmath>

#include "host/main.h"
#include "host/nsl.h"
#include "host/tx.h"
#include "host/ug.h"
#include "montavo3.h"
#include "panel/updaters.h"
#include "preview/preview_picture.h"
#include "sources/clip_frames.h"
#include "sources/layer_source.h"
#include "splpath.h"
#include "operator_log.h"

namespace {

constexpr int32_t kPathView = 1;

// The frame of a clip or of the edited video, de-interlaced at the frame area's size
// and copied in as it is; without it the backdrop alone is kept. The editor's cache
// keeps the frame for the refreshes that show it again.
BackgroundOutcome copyVideoFrame(OperatorState* state, Image* picture, FitArea area,
                                 int32_t clipField) {
  const CachedPictureKey key = clipFrameKey(state, clipField, area.width, area.height, 1);
  const Image* frame = findCachedPicture(&state->editor.pictures, key);
  if (!frame) {
    Image* fetched = fetchClipFrame(state, clipField, area.width, area.height, 1);
    if (!fetched) return kBackgroundAlone;
    frame = keepCachedPicture(&state->editor.pictures, key, fetched);
  }
  copyPictureAt(frame, picture, area.x, area.y);
  return kBackgroundDrawn;
}

// A scene clip: in the time view the clip loops from the effect's start, the path view
// shows its reference frame. A clip without frames stops instead of looping for ever.
BackgroundOutcome drawClip(OperatorState* state, Image* picture, FitArea area, int32_t view,
                           int32_t frame) {
  NslAVRecord* clip =
      mainGetAVRecordFromId(static_cast<uint32_t>(state->composition.backgroundClipId),
                            mainGetActiveProjectNumber());
  if (!clip) return kBackgroundDrawn;
  if (view == kPathView) {
    const int32_t reference = nslAVRecordGetReferenceFrame(clip);
    if (reference == -1) {
      MO3_ERROR("the background clip has no reference frame");
      return kBackgroundAlone;
    }
    return copyVideoFrame(state, picture, area, 2 * reference);
  }
  if (nslGetTrimmedAVRecordLength(clip) <= 0) {
    MO3_ERROR("the background clip has no frames");
    return kBackgroundAlone;
  }
  const int32_t clipField = clipFieldAt(clip, 2 * static_cast<uint32_t>(std::max(frame, 0)));
  if (clipField == -1) return kBackgroundDropped;
  return copyVideoFrame(state, picture, area, clipField);
}

BackgroundOutcome drawHostVideo(OperatorState* state, Image* picture, FitArea area, int32_t view,
                                int32_t frame) {
  const Composition& c = state->composition;
  const int32_t field = nslSBGetFinalFrame(c.effectStartFrame + (view == kPathView ? 0 : frame), 1);
  if (field == -1) {
    MO3_ERROR("the host has no video under the effect at frame %d", frame);
    return kBackgroundAlone;
  }
  return copyVideoFrame(state, picture, area, field);
}

// Tiles go into a picture of the frame area's size, so that none spills past it.
int32_t drawTiledArea(OperatorState* state, Image* picture, FitArea area, const Image* image,
                      const PreviewGeometry& g) {
  Image* work = opAllocImage(area.width, area.height, kImageYUVA, 0);
  if (!work) {
    MO3_ERROR("no memory for the background tiles");
    return -1;
  }
  fillArea(work, wholePicture(work), state->composition.backgroundColour);
  const int32_t result = drawTiled(state, work, image, g.scaleX, g.scaleY, TileHeight::kPicture);
  if (result == 0) copyPictureAt(work, picture, area.x, area.y);
  opFreeImage(work);
  return result;
}

BackgroundOutcome drawImage(OperatorState* state, Image* picture, FitArea area,
                            const PreviewGeometry& g) {
  fillArea(picture, area, state->composition.backgroundColour);
  Image* image = backgroundStill(state);
  if (!image) return kBackgroundAlone;
  int32_t result;
  switch (state->composition.backgroundFit) {
    case 1:
      result = drawFilled(state, picture, area, image, g.scaleX, g.scaleY);
      // Only a filling image reaches past the frame area; zoomed out that shows.
      if (g.zoomDivisor != 1) clearAroundArea(picture, area);
      break;
    case 2: result = drawStretched(picture, area, image); break;
    default: result = drawTiledArea(state, picture, area, image, g); break;
  }
  opFreeImage(image);
  return result == 0 ? kBackgroundDrawn : kBackgroundAlone;
}

bool isPictureBackground(const Composition& c) {
  return c.backgroundType == kBackgroundImage || c.backgroundType == kBackgroundAnim;
}

// The background still's covering size in frame pixels, as the fill fit draws it.
CoverSize frameCover(const Composition& c, const Image* image) {
  return coverSize(image->width, image->height, image->pixelAspect, c.frameWidth, c.frameHeight,
                   c.frameAspect);
}

int16_t to16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32767, 32767)); }

}  // namespace

BackgroundOutcome drawPreviewBackground(OperatorState* state, Image* picture,
                                        const PreviewGeometry& geometry, int32_t view,
                                        int32_t frame) {
  const FitArea area = frameArea(geometry);
  switch (state->composition.backgroundType) {
    case kBackgroundClip: return drawClip(state, picture, area, view, frame);
    case kBackgroundImage:
    case kBackgroundAnim: return drawImage(state, picture, area, geometry);
    case kBackgroundColour:
      fillArea(picture, area, state->composition.backgroundColour);
      return kBackgroundDrawn;
    default: return drawHostVideo(state, picture, area, view, frame);
  }
}

Image* backgroundStill(OperatorState* state) {
  const Composition& c = state->composition;
  if (c.backgroundType == kBackgroundImage) {
    Image* image = txGetOpImage(&c.backgroundImageName, kImageYUVA, 0);
    if (!image) MO3_ERROR("cannot read the background image");
    return image;
  }
  if (c.backgroundType != kBackgroundAnim) return nullptr;
  return firstAnimationImage(&c.backgroundAnimName, 4);
}

PanRange backgroundPanRange(OperatorState* state) {
  const Composition& c = state->composition;
  PanRange range{};
  if (!isPictureBackground(c) || c.backgroundFit == 2) return range;
  Image* image = backgroundStill(state);
  if (!image) return range;
  if (c.backgroundFit == 1) {
    const CoverSize size = frameCover(c, image);
    range.maxX = to16(size.width - c.frameWidth);
    range.maxY = to16(size.height - c.frameHeight);
  } else {
    range = {to16(-image->width), to16(-image->height), image->width, image->height};
  }
  opFreeImage(image);
  return range;
}

void centreBackgroundPan(OperatorState* state) {
  Composition& c = state->composition;
  c.panX = 0;
  c.panY = 0;
  if (!isPictureBackground(c) || c.backgroundFit != 1) return;
  Image* image = backgroundStill(state);
  if (!image) return;
  const CoverSize size = frameCover(c, image);
  c.panX = to16((size.width - c.frameWidth) / 2);
  c.panY = to16((size.height - c.frameHeight) / 2);
  opFreeImage(image);
}

void updateTileScaleRange(OperatorState* state) {
  Composition& c = state->composition;
  EditorState& e = state->editor;
  e.tileScaleMin = 25;
  e.tileScaleMax = 400;
  if (!isPictureBackground(c)) return;
  Image* image = backgroundStill(state);
  if (!image) return;
  // The scales at which one tile is twice the frame, in floating point so that an
  // image wider than twice the frame does not give 0; the minimum stays at 1 or more
  // (a scale of 0 has no tile) and the maximum not below it.
  const double a = 2.0 * c.frameWidth / image->width * 100.0;
  const double b = 2.0 * c.frameHeight / image->height * 100.0;
  opFreeImage(image);
  const auto low = static_cast<int32_t>(std::min({25.0, a, b}));
  e.tileScaleMin = std::max(low, 1);
  e.tileScaleMax = std::max(static_cast<int32_t>(std::min(a, b)), e.tileScaleMin);
  auto scale = static_cast<int64_t>(c.tileScale);
  scale = std::max<int64_t>(std::min<int64_t>(scale, e.tileScaleMax), e.tileScaleMin);
  c.tileScale = static_cast<uint32_t>(scale);
  const UgElementHandle slider = e.gadgets.page.tileScaleSlider;
  if (!e.tabPage || slider == kUgNoElement) return;
  ugChangeElement(e.tabPage, slider, kUgAttrSliderMin, e.tileScaleMin, 0);
  ugChangeElement(e.tabPage, slider, kUgAttrSliderMax, e.tileScaleMax, 0);
  ugChangeElement(e.tabPage, slider, kUgAttrSliderValue, static_cast<intptr_t>(c.tileScale), 1);
  // Bounds that meet leave nothing to choose: the tab's updater disables the slider.
  updateBackgroundTab(state);
}
