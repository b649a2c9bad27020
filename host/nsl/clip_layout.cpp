/*
 * Lays the session's scenes out in one global frame space and answers lookups by scene id or by
 * frame. The layout is rebuilt from the session on each call, so it follows edits, and its scene
 * pointers last only while the session's scene list is unchanged.
 */
#include "nsl/clip_layout.h"

#include <algorithm>

#include "media/clip_frames.h"
#include "media/pattern.h"

namespace {

// Field numbers (twice the frames) must stay in 32 bits.
constexpr int64_t kLastFrame = (int64_t{1} << 30) - 1;

}  // namespace

int32_t hostClipLength(const HostScene& scene) {
  const int32_t natural = mediaClipLength(scene.source);
  if (scene.frames > 0) return std::min(scene.frames, natural);
  return natural == kClipEndless ? kPatternDefaultFrames : natural;
}

std::vector<ClipRange> hostClipLayout() {
  std::vector<ClipRange> layout;
  int64_t next = kClipSpaceGap;
  for (const HostScene& scene : hostSession().scenes) {
    int64_t length = hostClipLength(scene);
    // A clip that would pass the limit stays listed with length 0, so no frame matches it.
    if (next + length > kLastFrame) length = 0;
    layout.push_back({&scene, static_cast<int32_t>(std::min(next, kLastFrame)),
                      static_cast<int32_t>(length)});
    // Lengths 100 and 50 start at 1000 and 2100.
    next += length + kClipSpaceGap;
  }
  return layout;
}

bool hostClipOfScene(uint32_t id, ClipRange* clip) {
  for (const ClipRange& c : hostClipLayout())
    if (c.scene->id == id) {
      *clip = c;
      return true;
    }
  return false;
}

bool hostClipAtFrame(int32_t frame, ClipRange* clip, int32_t* clipFrame) {
  for (const ClipRange& c : hostClipLayout())
    if (frame >= c.first && frame - c.first < c.length) {
      *clip = c;
      *clipFrame = frame - c.first;
      return true;
    }
  return false;
}
