/*
 * Turns a layer into a picture by dispatching on its source type, with separate entry points for a
 * moment in time and for the editor's still. Clips are resolved in two steps, first to a field
 * number and then to a picture, so that editorClipField can name the frame without reading it.
 * Failures are logged where they occur and passed up as null or -1. Animations in a render depend
 * on state kept between calls: each layer position has a handle that moves on with every image
 * taken, so the calls must follow the order of the output fields.
 */
#include "sources/layer_source.h"

#include "caption/text_picture.h"
#include "host/gx.h"
#include "host/tx.h"
#include "montavo3.h"
#include "operator_log.h"
#include "sources/clip_frames.h"

namespace {

Image* stillPicture(const Layer* layer) {
  Image* picture = txGetOpImage(&layer->imageName, kImageYUVA, 0);
  if (!picture) MO3_ERROR("cannot read the still of layer %u", layer->layerId);
  return picture;
}

// The next image of the animation through the render's handle, opened on first use,
// so that the animation advances one image per output field.
Image* nextAnimationImage(OperatorState* state, const Layer* layer, int32_t position) {
  // The position indexes the handle table directly, so both bounds are checked first.
  if (!state->render.animHandles || position < 0 || position >= state->render.animHandleCount) {
    MO3_ERROR("no animation handle for layer position %d", position);
    return nullptr;
  }
  // A reference into the table: the handle opened here stays there, and the next call continues
  // the same animation. After a failed open the entry remains null and the next call tries again.
  TxAnim*& anim = state->render.animHandles[position];
  if (!anim) anim = txOpenAnim(&layer->animName, nullptr);
  if (!anim) {
    MO3_ERROR("cannot open the animation of layer %u", layer->layerId);
    return nullptr;
  }
  Image* picture = txGetAnimImage(anim, kImageYUVA, 0, 0);
  if (!picture) MO3_ERROR("cannot read the animation of layer %u", layer->layerId);
  return picture;
}

// The only source besides text whose size follows the layer's size at that moment.
Image* colourArea(const Layer* layer, int32_t width, int32_t height) {
  Image* picture = opAllocImage(width, height, kImageYUVA, 0);
  if (!picture) {
    MO3_ERROR("no memory for a colour area of %d x %d", width, height);
    return nullptr;
  }
  gxSetImage(picture, layer->fillColour, 0);
  return picture;
}

NslAVRecord* clipOf(const Layer* layer) {
  NslAVRecord* scene = findClipById(static_cast<uint32_t>(layer->sourceClipId));
  if (!scene) MO3_ERROR("the clip of layer %u is gone", layer->layerId);
  return scene;
}

// The first field of the clip's frame at output field `field`, or of its reference frame
// for a still; -1 (logged) when the clip is gone or has no frame there.
int32_t clipFieldOf(const Layer* layer, uint32_t field, bool still) {
  NslAVRecord* scene = clipOf(layer);
  if (!scene) return -1;
  if (!still) return clipFieldAt(scene, field);
  const int32_t frame = nslAVRecordGetReferenceFrame(scene);
  if (frame == -1) MO3_ERROR("the clip of layer %u has no reference frame", layer->layerId);
  // Frames are turned into field numbers by doubling: reference frame 30 starts at field 60. The
  // -1 is passed on as it is, since doubling it would hide the failure.
  return frame == -1 ? -1 : 2 * frame;
}

// Compares addresses, so it holds only for the layer object in the composition itself, not for a
// copy of it.
bool frozenForDrag(const OperatorState* state, const Layer* layer) {
  return state->editor.dragSourcePicture && layer == state->composition.currentLayer;
}

bool hiddenInPathView(const OperatorState* state, const Layer* layer) {
  return state->editor.editorView == 1 && layer->showPicture == 0;
}

Image* clipFrame(OperatorState* state, const Layer* layer, uint32_t field, SourceUse use) {
  const int32_t clipField = clipFieldOf(layer, field, false);
  if (clipField == -1) return nullptr;
  // Fetched at the composition's frame size, not the layer's. Only the editor asks for smoothing;
  // the host preview keeps both fields, as the render does.
  return fetchClipFrame(state, clipField, state->composition.frameWidth,
                        state->composition.frameHeight, use == kSourceForEditor ? 1 : 0);
}

// A text layer's text at its width at this moment; a full render instead draws it once
// at the size of its table entry (fitting its widest key) and lets it be scaled.
Image* textPicture(OperatorState* state, const Layer* layer, int32_t position, int32_t width,
                   SourceUse use) {
  // The host preview, and a render without a size table, fall through to drawing the text at the
  // current width.
  if (use == kSourceForRender && state->render.textSizes)
    return makeTextPictureSized(state, layer, position);
  return makeTextPicture(layer, width, 1, state->composition.frameWidth, nullptr);
}

}  // namespace

Image* firstAnimationImage(const TxName* name, int32_t flags) {
  TxAnim* anim = txOpenAnim(name, nullptr);
  if (!anim) {
    MO3_ERROR("cannot open the animation");
    return nullptr;
  }
  Image* picture = txGetAnimImage(anim, kImageYUVA, 1, flags);
  // Closed before the picture is checked, so the handle is released on failure too.
  txCloseAnim(anim, nullptr);
  if (!picture) MO3_ERROR("cannot read the animation's first image");
  return picture;
}

// Which arguments matter depends on the source: clips use field, played animations use position,
// colour areas use width and height, and texts use width or, when drawn from the size table,
// position.
Image* fetchLayerSource(OperatorState* state, const Layer* layer, uint32_t field, int32_t position,
                        int32_t width, int32_t height, SourceUse use) {
  // The frozen picture is the dragged layer's: every other layer fetches its own.
  if (use == kSourceForEditor && frozenForDrag(state, layer)) {
    // The caller gets a copy, so the editor's drag picture stays separate from the one returned.
    Image* copy = opCloneImage(state->editor.dragSourcePicture, 0);
    if (!copy) MO3_ERROR("no memory for a copy of the dragged layer's picture");
    return copy;
  }
  switch (layer->sourceType) {
    case kSourceClip: return clipFrame(state, layer, field, use);
    case kSourceStill: return stillPicture(layer);
    case kSourceAnim:
      // The host preview also takes the playing branch and so needs the render's handle table.
      return use == kSourceForEditor ? firstAnimationImage(&layer->animName, 0)
                                     : nextAnimationImage(state, layer, position);
    case kSourceColour: return colourArea(layer, width, height);
    case kSourceText: return textPicture(state, layer, position, width, use);
    default:
      MO3_ERROR("layer %u has no picture for source type %d", layer->layerId, layer->sourceType);
      return nullptr;
  }
}

Image* layerStillSource(OperatorState* state, const Layer* layer) {
  // Tested first, so nothing is read for a hidden picture.
  if (hiddenInPathView(state, layer)) return nullptr;
  switch (layer->sourceType) {
    case kSourceClip: {
      const int32_t clipField = clipFieldOf(layer, 0, true);
      if (clipField == -1) return nullptr;
      return fetchClipStill(state, clipField, state->composition.frameWidth,
                            state->composition.frameHeight);
    }
    case kSourceStill: return stillPicture(layer);
    case kSourceAnim: return firstAnimationImage(&layer->animName, 0);
    // Not logged: for colour areas and texts null is a normal answer here.
    default: return nullptr;
  }
}

// The exclusions mirror those of the fetching functions and must change with them. The frozen drag
// picture rules out a clip frame even when still is set, and *clipField is written only when the
// result is true.
bool editorClipField(OperatorState* state, const Layer* layer, uint32_t field, bool still,
                     int32_t* clipField) {
  if (layer->sourceType != kSourceClip || frozenForDrag(state, layer) ||
      (still && hiddenInPathView(state, layer)))
    return false;
  *clipField = clipFieldOf(layer, field, still);
  return true;
}
