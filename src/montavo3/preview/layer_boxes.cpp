/*
 * Outlines layers in the preview, each view finding the box its own way. The time view samples the
 * layer's state at a frame, while the path view takes it from one keyframe and also stores the
 * upright bounds as the layer's key box. Both scale the size with outlineSize and draw through
 * drawOutlineBox, blue for the current layer and black for others.
 */
#include "geometry/layer_state.h"
#include "host/ug.h"
#include "key_nodes.h"
#include "montavo3.h"
#include "preview/overlays.h"
#include "render/layer_outline.h"
#include "render/outline.h"
#include "splpath.h"
#include "operator_log.h"

namespace {

uint32_t blue() { return ugRGB2YUV(0x0000FFFFu); }
uint32_t black() { return ugRGB2YUV(0x000000FFu); }

// The box's axis-aligned bounds when turned by the angle.
OutputSize boundingSize(OutputSize size, double angle) {
  if (angle == 0) return size;
  auto w = static_cast<int16_t>(size.width), h = static_cast<int16_t>(size.height);
  int16_t corners[8];
  // The bounds come back through w and h, overwriting the unturned size; the corners themselves
  // are not used.
  rotatedBoxCorners(&w, &h, -angle, corners);
  return {w, h};
}

}  // namespace

// A current layer without a current keyframe falls back to its first key, like any other layer.
const Keyframe* pathViewKey(const OperatorState* state, const Layer* layer) {
  if (layer == state->composition.currentLayer && state->composition.currentKeyframe)
    return state->composition.currentKeyframe;
  return firstKey(layer);
}

void drawFastLayerBox(OperatorState* state, const Layer* layer, Image* picture, int32_t insetX,
                      int32_t insetY, int32_t frame, int32_t isCurrent, double sx, double sy) {
  if (!layer || !picture || !firstKey(layer)) {
    MO3_ERROR("no picture, layer or keyframe for a layer box");
    return;
  }
  // The layer's state at the frame: its size and angle between the timed keys around
  // it, its centre from its path; a layer with one key stands still.
  LayerState s;
  // The position is passed as twice the frame number, so frame 12 is sampled at 24. A failed
  // sample draws nothing and logs nothing.
  if (sampleLayerState(layer, 2 * static_cast<uint32_t>(frame), 0, 0, &s) != 0) return;
  const OutputPoint centre{insetX + toOutput(s.centreX, sx), insetY + toOutput(s.centreY, sy)};
  drawOutlineBox(&state->overlay, picture, centre, outlineSize(layer, s.width, s.height, sx, sy),
                 s.angle, isSet(isCurrent) ? blue() : black());
}

void drawPathLayerBox(OperatorState* state, Layer* layer, Image* picture, int32_t insetX,
                      int32_t insetY, int32_t number, int32_t currentOutline, int32_t rotating,
                      double sx, double sy) {
  const Keyframe* key = layer && picture ? pathViewKey(state, layer) : nullptr;
  LayerState s;
  if (!key || keyframeLayerState(layer, key, 0, 0, &s) != 0) {
    MO3_ERROR("no picture, layer or keyframe for a layer box");
    return;
  }
  const OutputSize size = outlineSize(layer, s.width, s.height, sx, sy);
  const OutputSize bounds = boundingSize(size, s.angle);
  const OutputPoint centre{insetX + toOutput(key->x, sx), insetY + toOutput(key->y, sy)};
  // The upright bounds are drawn except during a rotation, when the current layer shows its real
  // size at its real angle. With currentOutline off nothing is drawn for it, but its key box is
  // still stored below.
  if (layer != state->composition.currentLayer)
    drawOutlineBox(&state->overlay, picture, centre, bounds, 0, black());
  else if (isSet(currentOutline))
    drawOutlineBox(&state->overlay, picture, centre, isSet(rotating) ? size : bounds,
                   isSet(rotating) ? s.angle : 0, blue());
  if (!isTimedKey(key)) return;
  // Must come before the label, which drawLayerNumber places at the corners stored here. An
  // untimed key has returned already and leaves the old box untouched.
  storeKeyBox(bounds.width, bounds.height, sx, sy, layer, key);
  drawLayerNumber(state, picture, layer, insetX, insetY, number, bounds);
}
