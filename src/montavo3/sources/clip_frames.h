// Frames of the project's scene clips, read field by field through the host's
// motion-clip reader at the composition's frame size.
#pragma once

#include <cstdint>

#include "host/nsl.h"
#include "host/op.h"
#include "sources/picture_cache.h"

struct Composition;
struct OperatorState;

// The first scene of the host's scene list with that unique id, or null.
NslAVRecord* findClipById(uint32_t id);
// The clip field shown at output field `field`: the clip starts with the effect and
// loops. -1 (logged) when the clip has no frames or the host knows no frame there.
int32_t clipFieldAt(NslAVRecord* scene, uint32_t field);
// The height of the frames read from clips: whole fields only, so a composition frame of
// odd height loses its last line.
int32_t clipFrameHeight(const Composition& c);
// Reads the frame whose first field is clipField, both fields intact, straight into
// `frame`, a picture of frameWidth x clipFrameHeight; -1 (logged) on failure.
int32_t readClipFrameInto(int32_t clipField, Image* frame);
// The frame whose first field is clipField, at width x height. deinterlace 1 smooths
// the two fields together (unless frameNoDeinterlace is set); 0 keeps both intact.
// Null (logged) on failure.
Image* fetchClipFrame(OperatorState* state, int32_t clipField, int32_t width, int32_t height,
                      int32_t deinterlace);
// What the frame fetchClipFrame makes from these arguments depends on, as a key of the
// editor's picture cache (kind kCachedFrame).
CachedPictureKey clipFrameKey(const OperatorState* state, int32_t clipField, int32_t width,
                              int32_t height, int32_t deinterlace);
// A still of a clip: the frame read de-interlaced (unless frameNoDeinterlace is set)
// and always copied into a new width x height picture. Null (logged) on failure.
Image* fetchClipStill(OperatorState* state, int32_t clipField, int32_t width, int32_t height);
