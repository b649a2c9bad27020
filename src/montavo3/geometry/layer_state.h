// A layer at one moment: size, crop, opacity and angle from its timed keys, centre from
// its motion path.
#pragma once

#include <cstdint>

#include "composition.h"

struct LayerState {
  int16_t width, height;  // frame pixels
  // Inclusive source rectangle in source pixels; cropLeft -1: the whole source.
  int16_t cropLeft, cropTop, cropRight, cropBottom;
  int32_t opacity;  // 0 .. 255, 255 opaque
  double angle;     // degrees below 360 (a negative key angle stays negative)
  double centreX, centreY;  // frame pixels
  int32_t isStatic;  // 1: no later key, the values are one key's own
};

// The timed keys around frame t: prev the last one before t (the first key to begin
// with), next the first one at or after t, null when there is none.
struct KeyBracket {
  const Keyframe* prev;
  const Keyframe* next;
};

// Brackets frame t among the layer's timed keys; prev is null when the layer has none.
KeyBracket bracketKeys(const Layer* layer, int32_t t);
// The angle at frame t between the bracket's keys, turning the way prev says with its
// extra whole turns, folded below 360.
double angleBetween(const KeyBracket& keys, int32_t t);

// The state at output field `field` (frame field / 2), the crop worked out against a
// source of sourceWidth x sourceHeight. 0, or -1 when the layer has no keys or, moving
// along its path, has no position at that field (no path, or the path does not reach it).
int32_t sampleLayerState(const Layer* layer, uint32_t field, int32_t sourceWidth,
                         int32_t sourceHeight, LayerState* state);

// The layer at one of its keyframes, as the path view shows it: a timed key's own
// values; a path point at its own position with the rest interpolated between its
// timed neighbours at its path-point frame. The crop is worked out against a source
// of sourceWidth x sourceHeight. 0, or -1 (logged) when the key has no timed
// neighbour before it.
int32_t keyframeLayerState(const Layer* layer, const Keyframe* key, int32_t sourceWidth,
                           int32_t sourceHeight, LayerState* state);
// A path point's timed neighbours and its place among the n path points between them
// (k counts from 1); both keys null for a timed key.
struct PathPointPlace {
  const Keyframe* prev;
  const Keyframe* next;
  int32_t k, n;
};
PathPointPlace pathPointPlace(const Keyframe* key);
