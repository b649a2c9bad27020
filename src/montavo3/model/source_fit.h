// A layer's source as the editor measures and crops it, and keys fitted to it.
#pragma once

#include <cstdint>

#include "composition.h"
#include "format/records.h"
#include "host/op.h"

struct OperatorState;

struct SourceSize {
  int32_t width, height;
  int32_t aspect;  // pixel aspect, per mille
};

// The picture a layer's source stands for: a clip's reference frame at the frame size,
// a still image, or an animation's first picture; null for colour and text layers and
// (logged) when it cannot be read. The caller frees it.
Image* sourcePicture(OperatorState* state, const Layer* layer);
// 0 with the source's size: the frame for a clip, the picture's for an image or an
// animation. -1 for colour and text layers, which have none, and (logged) when the
// picture cannot be read.
int32_t sourceSize(OperatorState* state, const Layer* layer, SourceSize* size);

// 0 when the key has no crop or its crop lies inside the source; -1 when the crop was
// reset to the whole source because it does not, or because there is no source size.
int32_t fitCropToSource(OperatorState* state, const Layer* layer, Keyframe* key);
// Resizes the key to show its source (or its crop) undistorted inside its present size;
// a text key takes the height of its text laid out at the key's width, and a colour
// area stops keeping an aspect. 0, or -1 (logged) when the source has no size or the
// text cannot be drawn.
int32_t fitSizeToSource(OperatorState* state, const Layer* layer, Keyframe* key);
// Lets the user draw the key's crop on the source picture. 1 when the crop changed,
// else 0 (colour and text layers, a source that cannot be read, no confirmation).
int32_t cropRequest(OperatorState* state, const Layer* layer, Keyframe* key);
