// The source picture of a layer at one moment: a clip frame, a still, an animation's
// image, a colour area or a text, always type 1.
#pragma once

#include <cstdint>

#include "composition.h"
#include "host/op.h"

struct OperatorState;

// Who asks: the render keeps clip frames' two fields and plays animations through the
// render's handle table; the editor's preview de-interlaces, shows an animation's first
// image and starts the current layer from the frozen drag picture while a drag lasts.
enum SourceUse : int32_t {
  kSourceForRender = 0,
  kSourceForEditor = 1,
  kSourceForPreview = 2,  // the host's preview while the editor is open: as the render, but
                          // text layers are laid out anew at each field's width
};

// The layer's source at output field `field`; position is the layer's 0-based place
// in the layer list (its animation handle), width x height its size at that moment
// (a colour area's size). Null (logged) when there is none; the layer is then left out.
Image* fetchLayerSource(OperatorState* state, const Layer* layer, uint32_t field, int32_t position,
                        int32_t width, int32_t height, SourceUse use);
// Opens an animation, takes its first image (txGetAnimImage's flags as given) and
// closes it again; null (logged) when it cannot be opened or read.
Image* firstAnimationImage(const TxName* name, int32_t flags);
// Which clip frame the editor's preview shows of a layer, found without reading it: the
// first field of the frame at output field `field`, or of the clip's reference frame
// for the still (as layerStillSource). The frame is fetchClipFrame's, de-interlaced at
// the composition's frame size. False when the editor's source is not a clip frame
// (another source, the frozen drag picture, a hidden picture in the path view); true
// with *clipField -1 (logged) when the clip is gone or has no frame there.
bool editorClipField(OperatorState* state, const Layer* layer, uint32_t field, bool still,
                     int32_t* clipField);
// The editor's still of a layer: a clip's reference frame at frame size, the still,
// or an animation's first image. Null in the path view for a layer whose picture is
// hidden, and for colour areas and texts.
Image* layerStillSource(OperatorState* state, const Layer* layer);
