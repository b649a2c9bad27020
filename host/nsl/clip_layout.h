// Where the project's clips lie in the host's global frame space. Every scene, in
// the order of the project, gets a run of frames as long as its trimmed clip, with
// a gap of unused frames before each one, so that a frame number that strays out of
// its clip reads nothing instead of a neighbour's picture.
#pragma once

#include <cstdint>
#include <vector>

#include "core/session.h"

constexpr int32_t kClipSpaceGap = 1000;

struct ClipRange {
  const HostScene* scene;  // in hostSession().scenes
  int32_t first;           // global frame of the clip's frame 0
  int32_t length;          // frames after trimming; 0 for a source that cannot be read
};

// Length of a scene's clip: its `frames` when given (at most the file's length),
// else the whole file, or kPatternDefaultFrames for a pattern.
int32_t hostClipLength(const HostScene& scene);
std::vector<ClipRange> hostClipLayout();
// The clip of the scene with this id; false when there is none.
bool hostClipOfScene(uint32_t id, ClipRange* clip);
// The clip holding the global frame and the frame's number within it.
bool hostClipAtFrame(int32_t frame, ClipRange* clip, int32_t* clipFrame);
