/*
 * Draws the keyframe handles and the current key's box, and records where the handles lie for hit
 * testing. Drawing adds the inset to each position, while the stored rectangles leave it out.
 * storeKeyBox must have filled a layer's corners before drawKeyBox can use them. Both
 * drawKeyHandles and drawKeyBox write the move rectangle, so the later call decides it.
 */
#include <initializer_list>

#include "host/ug.h"
#include "key_nodes.h"
#include "montavo3.h"
#include "preview/overlays.h"
#include "render/outline.h"

namespace {

constexpr int32_t kTimeView = 2;

// The handle's rectangle around (x, y): half its size to each side.
HandleRect rectAround(const Image* handle, int32_t x, int32_t y) {
  // A missing handle counts as 0 by 0, which shrinks the rectangle to the single point (x, y).
  const int32_t w = handle ? handle->width : 0, h = handle ? handle->height : 0;
  return {static_cast<int16_t>(x - w / 2), static_cast<int16_t>(y - h / 2),
          static_cast<int16_t>(x + w / 2), static_cast<int16_t>(y + h / 2)};
}

void drawCentred(const Image* handle, Image* picture, int32_t x, int32_t y) {
  if (handle) drawHandleImage(handle, picture, x - handle->width / 2, y - handle->height / 2);
}

}  // namespace

// Only left and top receive the marker; right and bottom keep their old values, so a test for a
// missing handle has to look at left or top.
void clearSizeAndRotateHandles(OperatorState* state) {
  PreviewHandles& h = state->editor.handles;
  h.sizeHandleRect.left = h.sizeHandleRect.top = kEmptyHandle;
  h.rotateHandleRect.left = h.rotateHandleRect.top = kEmptyHandle;
}

void drawKeyHandles(OperatorState* state, int32_t insetX, int32_t insetY, double sx, double sy,
                    int32_t includeCurrent, const Layer* layer, Image* picture) {
  if (!picture || !layer) return;
  PreviewHandles& h = state->editor.handles;
  h.handleOriginX = insetX;
  h.handleOriginY = insetY;
  h.handleScaleX = sx;
  h.handleScaleY = sy;
  Image* current = loadHandleImage(state, kHandleCurrentTimedKey);
  Image* timed = loadHandleImage(state, kHandleTimedKey);
  Image* point = loadHandleImage(state, kHandlePathPoint);
  Image* currentPoint = loadHandleImage(state, kHandleCurrentPathPoint);
  // If this image fails to load, the handle size from an earlier call stays in place.
  if (timed) {
    h.handleImageWidth = timed->width;
    h.handleImageHeight = timed->height;
  }
  const bool timeView = state->editor.editorView == kTimeView;
  if (timeView) clearSizeAndRotateHandles(state);
  const Keyframe* currentKey = state->composition.currentKeyframe;
  for (const ListNode* node = lstFirst(&layer->keyframes); node; node = lstNext(node)) {
    const auto* key = reinterpret_cast<const Keyframe*>(node);
    const bool isCurrent = key == currentKey;
    // The scale is a divisor: x = 960 with sx = 2.0 lands on preview column 480. Neither scale may
    // be zero.
    const auto px = static_cast<int32_t>(key->x / sx);
    const auto py = static_cast<int32_t>(key->y / sy);
    const Image* handle;
    // Untimed keys use the path point images in both views. Timed keys have a separate current
    // image only in the time view; in the path view the current one is either skipped or drawn
    // like the rest.
    if (!isTimedKey(key)) handle = isCurrent ? currentPoint : point;
    else if (timeView) handle = isCurrent ? current : timed;
    else if (isCurrent && includeCurrent != 1) continue;  // the key box stands for it
    else handle = timed;
    drawCentred(handle, picture, insetX + px, insetY + py);
    // Sized by the plain path point image, whichever handle was drawn. A current key skipped above
    // does not get here, so its move rectangle is left to drawKeyBox.
    if (isCurrent) h.moveHandleRect = rectAround(point, px, py);
  }
  for (Image* loaded : {current, timed, point, currentPoint}) opFreeImage(loaded);
}

void storeKeyBox(int32_t width, int32_t height, double sx, double sy, Layer* layer,
                 const Keyframe* key) {
  const auto px = static_cast<int32_t>(key->x / sx);
  const auto py = static_cast<int32_t>(key->y / sy);
  const int32_t l = px - width / 2, r = px + width / 2, t = py - height / 2, b = py + height / 2;
  // Corners run clockwise from the top left as x, y pairs. drawKeyBox relies on this order for its
  // edges and takes entries 0 and 1 as top left, 4 and 5 as bottom right. A key at column 200 with
  // width 100 gives left 150 and right 250.
  const int32_t corners[8] = {l, t, r, t, r, b, l, b};
  for (int i = 0; i < 8; ++i) layer->boxCorners[i] = static_cast<int16_t>(corners[i]);
  layer->boxValid = 1;
}

void drawKeyBox(OperatorState* state, Image* picture, const Layer* layer, int32_t insetX,
                int32_t insetY) {
  if (!layer || !picture || !isSet(layer->boxValid)) return;
  const int16_t* c = layer->boxCorners;
  resetDash(&state->overlay, ugRGB2YUV(0x0000FFFFu));
  for (int q = 0; q < 4; ++q) {
    // The modulo joins the last corner back to the first and so closes the box.
    const int n = (q + 1) % 4;
    drawDashedLine(&state->overlay, picture, insetX + c[2 * q], insetY + c[2 * q + 1],
                   insetX + c[2 * n], insetY + c[2 * n + 1], state->overlay.overlayLineWidth);
  }
  const int32_t left = c[0], top = c[1], right = c[4], bottom = c[5];
  const int32_t cx = left + (right - left) / 2, cy = top + (bottom - top) / 2;
  Image* move = loadHandleImage(state, kHandleMove);
  Image* size = loadHandleImage(state, kHandleSize);
  Image* rotate = loadHandleImage(state, kHandleRotate);
  drawCentred(move, picture, insetX + cx, insetY + cy);
  drawCentred(size, picture, insetX + right, insetY + bottom);
  drawCentred(rotate, picture, insetX + right, insetY + top);
  PreviewHandles& h = state->editor.handles;
  h.moveHandleRect = rectAround(move, cx, cy);
  h.sizeHandleRect = rectAround(size, right, bottom);
  h.rotateHandleRect = rectAround(rotate, right, top);
  for (Image* loaded : {move, size, rotate}) opFreeImage(loaded);
}
