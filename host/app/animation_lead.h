// Animations in a render that begins inside a longer one: a worker of mo3 render
// --jobs, or a chunk.
//
// An animation layer shows one image per field the render asks for (two a frame),
// counted from the first field its handle is opened at, which is the first field of
// the render at which the layer is on (layers are on over one span of frames). A
// render of frames first.. that stands for the same frames of a render begun at frame
// origin opens the handles of layers already on at `first` that many images on:
// 2 x (first - max(origin, the layer's first frame)). A layer that comes on later
// opens at the same field in both renders and needs nothing. A background animation
// opens as the render begins and is drawn at every field: 2 x (first - origin).
#pragma once

#include <cstdint>

// Reads the project's composition and sets the host's animation lead for the start
// of the render and the fields of frame `first` (a preview render when `preview`);
// clears it when origin == first. Call clearAnimationLead once that frame is
// rendered, so that a handle opened later starts at its first image.
void leadAnimations(int32_t origin, int32_t first, bool preview);
void clearAnimationLead();
