// The editing marks drawn over the preview picture: the current layer's motion path,
// its keyframe handles, layer boxes, the current key's box with its move, size and
// rotate handles, and layer number labels. Handle rectangles are left in the editor
// state for the pointer's hit tests, relative to the frame area's corner.
#pragma once

#include <cstdint>

#include "composition.h"
#include "geometry/output_scale.h"
#include "host/op.h"

struct OperatorState;
struct SplinePath;

// The editor's image numbers of the handles.
enum HandleImage : int32_t {
  kHandleTimedKey = 86,
  kHandleRotate = 88,
  kHandleMove = 89,
  kHandleSize = 90,
  kHandlePathPoint = 87,
  kHandleCurrentPathPoint = 97,
  kHandleArrow = 98,
  kHandleCurrentTimedKey = 105,
};

// The handle image at the overlay's size (the arrow smaller), as a type-1 picture the
// caller frees; null (logged) when it cannot be had.
Image* loadHandleImage(OperatorState* state, int32_t number);
// Copies the handle's pixels whose alpha is above 230 with its top-left corner at
// (x, y), clipped to the picture.
void drawHandleImage(const Image* handle, Image* picture, int32_t x, int32_t y);

// The path's display polyline dashed in white and blue, with a direction arrow in the
// middle of the middle piece of each segment.
void drawMotionPath(OperatorState* state, const SplinePath* path, Image* picture);
// One handle per keyframe of the layer; includeCurrent 0 leaves the current timed key
// to the key box in the path view.
void drawKeyHandles(OperatorState* state, int32_t insetX, int32_t insetY, double sx, double sy,
                    int32_t includeCurrent, const Layer* layer, Image* picture);
// The layer's key box around the key's position, of the given size in preview pixels.
void storeKeyBox(int32_t width, int32_t height, double sx, double sy, Layer* layer,
                 const Keyframe* key);
// The current key's box with its move, size and rotate handles.
void drawKeyBox(OperatorState* state, Image* picture, const Layer* layer, int32_t insetX,
                int32_t insetY);
// Marks the size and rotate handles as not there.
void clearSizeAndRotateHandles(OperatorState* state);

// The time view's box of the layer at frame f, in blue for the current layer.
void drawFastLayerBox(OperatorState* state, const Layer* layer, Image* picture, int32_t insetX,
                      int32_t insetY, int32_t frame, int32_t isCurrent, double sx, double sy);
// The path view's box of the layer at its keyframe (the current one for the current
// layer, the first for others). The current layer is outlined only with
// currentOutline 1, turned with rotating 1. A timed key stores the key box.
void drawPathLayerBox(OperatorState* state, Layer* layer, Image* picture, int32_t insetX,
                      int32_t insetY, int32_t number, int32_t currentOutline, int32_t rotating,
                      double sx, double sy);
// The layer's number at its key box's top-left corner, when numbers are shown, the
// current key is a timed key and the picture (or box) is at least the label's size.
void drawLayerNumber(OperatorState* state, Image* picture, const Layer* layer, int32_t insetX,
                     int32_t insetY, int32_t number, OutputSize pictureSize);

// The keyframe the path view shows the layer at: the current one for the current
// layer, the first for every other.
const Keyframe* pathViewKey(const OperatorState* state, const Layer* layer);
