// The editor's live preview: the time view at the current frame, the path view of
// every layer at its keyframe, the fast variant of the time view, the drag underlay
// and the redraw of the dragged layer on it, and showing a picture on the screen.
//
// Every composition allocates a new preview picture that its caller owns, or gives
// null (logged). The refreshes and the redraw free what they show.
#pragma once

#include <cstdint>

#include "composition.h"
#include "host/op.h"

struct OperatorState;
struct UgRect;

constexpr int32_t kPathView = 1;
constexpr int32_t kTimeView = 2;

// mode 0: everything with the current layer's overlays; 1: the underlay of a drag,
// every layer but the current one and no overlays.
Image* composeTimePreview(OperatorState* state, int32_t frame, int32_t mode);
// The time view with every layer as its box, for a held time slider.
Image* composeFastPreview(OperatorState* state, int32_t frame);
// mode as above; backgroundOnly 1 draws no layers and no overlays.
Image* composePathPreview(OperatorState* state, int32_t mode, int32_t backgroundOnly);
// A layer's picture at its path-view keyframe; number 0 draws no label.
void composePathLayer(OperatorState* state, Image* picture, Layer* layer, int32_t zoomDivisor,
                      int32_t insetX, int32_t insetY, int32_t number, double sx, double sy);
// The underlay of the current view.
Image* composeDragUnderlay(OperatorState* state);
// Draws the current layer and its overlays on the copy of the underlay, shows it and
// frees it. rotating 1 outlines a boxed layer turned.
void redrawDraggedLayer(OperatorState* state, Image* underlayCopy, int32_t rotating);
// Composes the current view and shows it.
void refreshPreview(OperatorState* state);
// Shows the background alone, for adjusting its pan or tile scale.
void refreshBackgroundPreview(OperatorState* state);
// Converts the picture to screen colours in place and copies it centred onto the
// screen, leaving the screen pixels inside the panel rectangle (if any) alone.
void showPreview(OperatorState* state, Image* picture, const UgRect* panel);
// The rectangle of the first open panel (main, value, time) in rect, or null when no
// panel is open.
const UgRect* firstOpenPanel(OperatorState* state, UgRect* rect);
