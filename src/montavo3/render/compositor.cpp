#include "render/compositor.h"

#include <algorithm>
#include <initializer_list>

#include "caption/text_picture.h"
#include "geometry/crop_scale.h"
#include "geometry/layer_state.h"
#include "geometry/output_scale.h"
#include "geometry/rotate.h"
#include "look/look.h"
#include "montavo3.h"
#include "operator_log.h"
#include "render/alpha_blit.h"
#include "render/layer_opacity.h"
#include "render/screen_blit.h"
#include "sources/clip_frames.h"
#include "sources/layer_source.h"
#include "sources/picture_cache.h"

namespace {

// Where the variants differ.
struct ComposeVariant {
  int32_t pollAbort;  // 1: the host's abort check runs between steps (its answer unused)
  SourceUse sources;
  int32_t insetX, insetY;  // added to every position drawn at
  int32_t zoomDivisor;     // of the editor's preview: divides captions' sizes and margins
  int32_t captionReferenceWidth;  // the width fixed captions are scaled to, against 4096
  const Keyframe* key;  // the path view's keyframe that gives the state; null: by time
};

// One call's destination, layer, moment and scale, and the picture it works on: the
// fetched source, then the layer picture, replaced step by step.
struct LayerWork {
  OperatorState* operatorState;
  Image* destination;
  const Layer* layer;
  uint32_t field;
  int32_t position;
  double sx, sy;
  LayerState state;
  OutputSize reference;  // Wr x Hr, where the caption is placed: the scaled layer size
  Image* picture;
  Image* mask;        // M: where the picture may be seen
  Image* ring;        // R: the border ring alone, when there is a border
  Image* shrunkMask;  // Mcopy: the shape before its soft edge, which the shadow follows
  OutputSize finished;  // the layer picture's size as it was blended on
  // The editor's clip layers: the key their scaled crop is kept under, and whether
  // the picture is that kept crop already.
  CachedPictureKey cropKey;
  bool croppedFromCache;
};

// Puts next in the picture's place, freeing the one it replaces: the only place the
// compositor frees a picture.
void replacePicture(LayerWork* work, Image* next) {
  if (work->picture != next) opFreeImage(work->picture);
  work->picture = next;
}

// The size a path point's colour area or text is made at: spaced evenly by the path
// points between its timed keys, so that neighbouring points differ even where the
// path's timing bunches them.
OutputSize spacedSourceSize(const Layer* layer, const Keyframe* key, const LayerState& state) {
  const PathPointPlace place = pathPointPlace(key);
  if (!place.prev || !place.next ||
      (layer->sourceType != kSourceColour && layer->sourceType != kSourceText))
    return {state.width, state.height};
  const auto spaced = [&](int32_t p, int32_t q) {
    return p + static_cast<int32_t>(static_cast<double>(q - p) * place.k / (place.n + 1));
  };
  const int32_t width = spaced(place.prev->width, place.next->width);
  if (layer->sourceType == kSourceText) return {width, state.height};
  return {width, spaced(place.prev->height, place.next->height)};
}

// An editor's clip layer at the frame whose first field is clipField: the crop scaled
// to the layer's size is taken from the editor's cache when it is there, else the
// frame is read at frame size for cutAndScale to crop and keep. stateAt(w, h) works
// out the state against a source of that size.
template <class StateAt>
bool fetchEditorClip(LayerWork* work, int32_t clipField, StateAt stateAt) {
  if (clipField == -1) return false;
  OperatorState* state = work->operatorState;
  const Composition& c = state->composition;
  if (!stateAt(c.frameWidth, c.frameHeight)) return false;
  const OutputSize size = scaledSize(work->state.width, work->state.height, work->sx, work->sy);
  CachedPictureKey& key = work->cropKey;
  key = clipFrameKey(state, clipField, c.frameWidth, c.frameHeight, 1);
  key.kind = kCachedScaledCrop;
  key.cropLeft = work->state.cropLeft;
  key.cropTop = work->state.cropTop;
  key.cropRight = work->state.cropRight;
  key.cropBottom = work->state.cropBottom;
  key.width = size.width;
  key.height = size.height;
  if (const Image* kept = findCachedPicture(&state->editor.pictures, key)) {
    replacePicture(work, opCloneImage(kept, 0));
    if (!work->picture) MO3_ERROR("no memory for a copy of layer %u's picture", work->layer->layerId);
    work->croppedFromCache = true;
  } else {
    replacePicture(work, fetchClipFrame(state, clipField, c.frameWidth, c.frameHeight, 1));
  }
  return work->picture != nullptr;
}

// The path view's source: a clip's reference frame (through the editor's cache), the
// frozen drag picture or the layer's still, else the source made at the key's spaced
// size.
bool fetchKeySource(const ComposeVariant& variant, LayerWork* work) {
  const Layer* layer = work->layer;
  OperatorState* state = work->operatorState;
  if (keyframeLayerState(layer, variant.key, 0, 0, &work->state) != 0) return false;
  int32_t clipField;
  if (editorClipField(state, layer, work->field, true, &clipField))
    return fetchEditorClip(work, clipField, [&](int32_t w, int32_t h) {
      return keyframeLayerState(layer, variant.key, w, h, &work->state) == 0;
    });
  const bool frozen = state->editor.dragSourcePicture && layer == state->composition.currentLayer;
  Image* source;
  if (layer->sourceType == kSourceClip && !frozen) {
    source = layerStillSource(state, layer);
  } else {
    const OutputSize size = spacedSourceSize(layer, variant.key, work->state);
    source = fetchLayerSource(state, layer, work->field, work->position, size.width, size.height,
                              variant.sources);
  }
  replacePicture(work, source);
  if (!work->picture) return false;
  return keyframeLayerState(layer, variant.key, work->picture->width, work->picture->height,
                            &work->state) == 0;
}

// The size at the moment, the source fetched at that size, then the whole state with
// the crop worked out against the source.
bool fetchSource(const ComposeVariant& variant, LayerWork* work) {
  if (variant.key) return fetchKeySource(variant, work);
  if (sampleLayerState(work->layer, work->field, 0, 0, &work->state) != 0) return false;
  int32_t clipField;
  if (variant.sources == kSourceForEditor &&
      editorClipField(work->operatorState, work->layer, work->field, false, &clipField))
    return fetchEditorClip(work, clipField, [work](int32_t w, int32_t h) {
      return sampleLayerState(work->layer, work->field, w, h, &work->state) == 0;
    });
  replacePicture(work, fetchLayerSource(work->operatorState, work->layer, work->field,
                 work->position,
                                        work->state.width, work->state.height, variant.sources));
  if (!work->picture) return false;
  return sampleLayerState(work->layer, work->field, work->picture->width, work->picture->height,
                          &work->state) == 0;
}

// The crop scaled to the layer's size in output pixels; nothing at a size of 0.
bool cutAndScale(const ComposeVariant&, LayerWork* work) {
  const OutputSize size = scaledSize(work->state.width, work->state.height, work->sx, work->sy);
  if (size.width <= 0 || size.height <= 0) return false;
  work->reference = size;
  if (work->croppedFromCache) return true;
  // cropAndScale frees the source itself.
  work->picture = cropAndScale(work->picture, work->state, size.width, size.height);
  if (!work->picture) return false;
  // A copy is kept; without memory for it the next refresh crops again.
  if (work->cropKey.kind == kCachedScaledCrop)
    if (Image* kept = opCloneImage(work->picture, 0))
      keepCachedPicture(&work->operatorState->editor.pictures, work->cropKey, kept);
  return true;
}

// The shape mask, then the border around it (which also widens the reference the
// caption is placed against by the border's width).
bool shapeAndBorder(const ComposeVariant&, LayerWork* work) {
  work->mask = shapeMask(work->picture, work->layer);
  if (!work->mask || !isSet(work->layer->borderOn)) return work->mask != nullptr;
  const BorderedPicture bordered = addBorder(work->picture, work->mask, work->layer,
                                              work->operatorState->render.borderBrush);
  if (!bordered.picture) return false;
  // addBorder has freed the picture and mask it replaced.
  work->picture = bordered.picture;
  work->mask = bordered.shape;
  work->ring = bordered.ring;
  work->reference.width += bordered.width;
  work->reference.height += bordered.width;
  return true;
}

// The soft edge on the mask, then the mask on the picture.
bool softenAndMask(const ComposeVariant&, LayerWork* work) {
  const int32_t s = softEdgeLimit(work->layer, work->picture->width, work->picture->height);
  Image* softened = softenMask(work->mask, s, &work->shrunkMask);
  if (softened != work->mask) {
    opFreeImage(work->mask);
    work->mask = softened;
  }
  if (!work->shrunkMask) return false;
  Image* masked = applyMask(work->picture, work->mask);
  if (!masked) return false;
  work->picture = masked;  // applyMask has freed the picture it replaced
  return true;
}

// The shadow goes onto the destination before the layer, so it lies under it, and
// stays there even when a later step fails.
bool throwShadow(const ComposeVariant& variant, LayerWork* work) {
  const Layer* layer = work->layer;
  if (!isSet(layer->shadowOn) || layer->shadowDistance == 0) return true;
  Image* strengths = shadowMask(layer, work->picture, work->ring, work->shrunkMask,
                                shadowStrength(layer, work->state.opacity));
  if (!strengths) return false;
  if (work->state.angle != 0) {
    Image* turned = rotateImage(strengths, 0.5 * strengths->width, 0.5 * strengths->height,
                                work->state.angle);
    opFreeImage(strengths);
    strengths = turned;
    if (!strengths) return false;
  }
  Image* shadow = colouriseShadow(strengths, layer->shadowColour);
  opFreeImage(strengths);
  if (!shadow) return false;
  shadow = blurShadow(shadow, shadowBlurRadius(layer), layer->shadowColour);
  const ShadowOffset offset = shadowOffset(layer, work->sx, work->sy);
  const OutputPoint at = placeAt(work->state.centreX, work->state.centreY, shadow->width,
                                 shadow->height, work->sx, work->sy);
  alphaBlit(shadow, work->destination, at.x + offset.x + variant.insetX,
            at.y + offset.y + variant.insetY);
  opFreeImage(shadow);
  return true;
}

bool turn(const ComposeVariant&, LayerWork* work) {
  if (work->state.angle == 0) return true;
  replacePicture(work, rotateImage(work->picture, 0.5 * work->picture->width,
                                   0.5 * work->picture->height, work->state.angle));
  return work->picture != nullptr;
}

bool fade(const ComposeVariant&, LayerWork* work) {
  applyOpacity(work->picture, work->state.opacity);
  return true;
}

// Centred on the layer's position. Screen-blended colour areas become one flat
// colour; every other source has its contrast stretched first.
bool blendOnto(const ComposeVariant& variant, LayerWork* work) {
  const OutputPoint at = placeAt(work->state.centreX, work->state.centreY, work->picture->width,
                                 work->picture->height, work->sx, work->sy);
  const int32_t x = at.x + variant.insetX;
  const int32_t y = at.y + variant.insetY;
  work->finished = {work->picture->width, work->picture->height};
  if (isSet(work->layer->screenBlend))
    screenBlit(work->picture, work->destination, x, y, work->layer->sourceType == kSourceColour ? 0 : 1);
  else
    alphaBlit(work->picture, work->destination, x, y);
  return true;
}

// The caption at the reference width, faded like the layer, centred on the layer or
// beside it (above, right, below, left) past its reference size and a margin of a 32nd
// of the frame.
bool drawCaption(const ComposeVariant& variant, LayerWork* work) {
  const Layer* layer = work->layer;
  if (!isSet(layer->captionOn)) return true;
  if (variant.zoomDivisor <= 0) {
    MO3_ERROR("no caption at zoom divisor %d", variant.zoomDivisor);
    return true;
  }
  const OutputSize& ref = work->reference;
  Image* caption = makeTextPicture(layer, ref.width, variant.zoomDivisor,
                                   variant.captionReferenceWidth, nullptr);
  if (!caption) return true;
  applyOpacity(caption, work->state.opacity);
  const Composition& c = work->operatorState->composition;
  const int32_t mx = c.frameWidth / 32 / variant.zoomDivisor;
  const int32_t my = c.frameHeight / 32 / variant.zoomDivisor;
  const int32_t besideX = ref.width / 2 + mx + caption->width / 2;
  const int32_t besideY = ref.height / 2 + my + caption->height / 2;
  OutputPoint at = placeAt(work->state.centreX, work->state.centreY, caption->width,
                           caption->height, work->sx, work->sy);
  switch (layer->captionPosition) {
    case 2: at.y -= besideY; break;
    case 3: at.x += besideX; break;
    case 4: at.y += besideY; break;
    case 5: at.x -= besideX; break;
    default: break;
  }
  alphaBlit(caption, work->destination, at.x + variant.insetX, at.y + variant.insetY);
  opFreeImage(caption);
  return true;
}

// The steps in drawing order; each returns false when the layer is not drawn further.
using ComposeStep = bool (*)(const ComposeVariant&, LayerWork*);
constexpr ComposeStep kComposeSteps[] = {fetchSource,   cutAndScale, shapeAndBorder,
                                         softenAndMask, throwShadow, turn,
                                         fade,          blendOnto,   drawCaption};

OutputSize composeWith(OperatorState* state, const ComposeVariant& variant, Image* destination,
                       const Layer* layer, uint32_t field, int32_t position, double sx, double sy) {
  if (!destination || !layer) {
    MO3_ERROR("no picture or no layer to compose");
    return {0, 0};
  }
  LayerWork work{state, destination, layer, field, position, sx, sy, {}, {},
                 nullptr, nullptr, nullptr, nullptr, {0, 0}, {}, false};
  for (const ComposeStep step : kComposeSteps) {
    if (step != kComposeSteps[0] && isSet(variant.pollAbort)) opChkAbort();
    if (!step(variant, &work)) break;
  }
  replacePicture(&work, nullptr);
  for (Image* held : {work.mask, work.ring, work.shrunkMask}) opFreeImage(held);
  return work.finished;
}

}  // namespace

void composeLayer(OperatorState* state, Image* destination, const Layer* layer, uint32_t field,
                  int32_t position, double sx, double sy) {
  composeWith(state, {1, kSourceForRender, 0, 0, 1, state->composition.frameWidth, nullptr},
              destination, layer, field, position, sx, sy);
}

void composeLayerPreview(OperatorState* state, Image* destination, const Layer* layer,
                         uint32_t field, int32_t position, double sx, double sy) {
  composeWith(state, {1, kSourceForPreview, 0, 0, 1, destination ? destination->width : 0, nullptr},
              destination, layer, field, position, sx, sy);
}

// The destination is the preview picture, whose width is the caption's reference.
void composeLayerEditor(OperatorState* state, Image* destination, const Layer* layer,
                        int32_t zoomDivisor, int32_t insetX, int32_t insetY, int32_t frame,
                        double sx, double sy) {
  composeWith(state, {0, kSourceForEditor, insetX, insetY, zoomDivisor,
              destination ? destination->width : 0, nullptr},
              destination, layer, 2 * static_cast<uint32_t>(frame), -1, sx, sy);
}

OutputSize composeLayerAtKey(OperatorState* state, Image* destination, const Layer* layer,
                             const Keyframe* key, int32_t zoomDivisor, int32_t insetX,
                             int32_t insetY, double sx, double sy) {
  if (!key) {
    MO3_ERROR("no keyframe to compose layer %u at", layer ? layer->layerId : 0);
    return {0, 0};
  }
  return composeWith(state, {0, kSourceForEditor, insetX, insetY, zoomDivisor,
                     destination ? destination->width : 0, key},
                     destination, layer, 2 * static_cast<uint32_t>(std::max(key->frame, 0)), -1,
                     sx, sy);
}
