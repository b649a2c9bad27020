// Steps every preview composition shares.
#pragma once

#include <cstdint>

#include "host/op.h"

struct OperatorState;
struct PreviewGeometry;

// A new preview picture with the background of the view drawn at the frame; *alone is
// set when the background says the picture is kept without layers. Null when the
// picture cannot be had or the background discards it.
Image* previewWithBackground(OperatorState* state, const PreviewGeometry& g, int32_t view,
                             int32_t frame, bool* alone);
// The current layer's motion path and keyframe handles, if there is a current layer.
void drawCurrentPath(OperatorState* state, Image* picture, const PreviewGeometry& g,
                     int32_t includeCurrent);
