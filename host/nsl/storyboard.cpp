// The storyboard: the project's storyboard entries played one after the other, and
// the effect placed on it as a long effect when the project says so. The effect
// starts on the entry under its start frame.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "core/session.h"
#include "host/nsl.h"
#include "nsl/clip_layout.h"
#include "nsl/records.h"

struct NslSBScene {
  int32_t entry = -1;  // storyboard entry under the cursor, -1 for none
};

struct NslLongFX {
  int32_t handle;
  int32_t position;
};

namespace {

struct StoryboardPiece {
  ClipRange clip;  // scene null and length 0 for an entry whose scene is not in the project
  int32_t start;   // frame of the edited video where the entry begins
};

// The session's only long effect; refreshed whenever it is handed out.
NslLongFX gLongEffect;

std::vector<StoryboardPiece> storyboardPieces() {
  std::vector<StoryboardPiece> pieces;
  const std::vector<ClipRange> layout = hostClipLayout();
  int64_t start = 0;
  for (const HostStoryboardEntry& entry : hostSession().storyboard) {
    StoryboardPiece piece{{nullptr, 0, 0},
                          static_cast<int32_t>(std::min<int64_t>(start, std::numeric_limits<int32_t>::max()))};
    for (const ClipRange& c : layout)
      if (c.scene->id == entry.sceneId) {
        piece.clip = c;
        break;
      }
    pieces.push_back(piece);
    start += piece.clip.length;
  }
  return pieces;
}

bool covers(const StoryboardPiece& piece, int32_t frame) {
  return frame >= piece.start && frame - piece.start < piece.clip.length;
}

}  // namespace

NslSBScene* nslSBAllocScene() { return new (std::nothrow) NslSBScene; }

void nslSBFreeScene(NslSBScene* scene) { delete scene; }

int32_t nslSBGetFirstScene(NslSBScene* scene) {
  if (!scene) return -1;
  scene->entry = hostSession().storyboard.empty() ? -1 : 0;
  return scene->entry < 0 ? -1 : 0;
}

int32_t nslSBGetNextScene(NslSBScene* scene) {
  if (!scene || scene->entry < 0) return -1;
  const bool more = scene->entry + 1 < static_cast<int32_t>(hostSession().storyboard.size());
  scene->entry = more ? scene->entry + 1 : -1;
  return more ? 0 : -1;
}

int32_t nslSBGetSceneInfo(NslSBScene* scene, NslSBSceneInfo* info) {
  try {
    if (!scene || !info || scene->entry < 0) return -1;
    const std::vector<StoryboardPiece> pieces = storyboardPieces();
    if (scene->entry >= static_cast<int32_t>(pieces.size())) return -1;
    const StoryboardPiece& piece = pieces[static_cast<size_t>(scene->entry)];
    std::memset(info, 0, sizeof *info);
    info->record = piece.clip.scene ? nslRecordOf(*piece.clip.scene) : nullptr;
    const HostEffect& effect = hostSession().effect;
    if (effect.storyboard && covers(piece, effect.startFrame)) {
      gLongEffect = {effect.handle, effect.startFrame};
      info->longEffect = &gLongEffect;
    }
    return 0;
  } catch (...) {
    return -1;
  }
}

int32_t nslSBLongFXGetOperator(NslLongFX* effect) { return effect ? effect->handle : 0; }

int32_t nslSBLongFXGetAbsolutePos(NslLongFX* effect) { return effect ? effect->position : -1; }

int32_t nslSBGetFinalFrame(int32_t frame, int32_t) {
  try {
    for (const StoryboardPiece& piece : storyboardPieces())
      if (covers(piece, frame)) return 2 * (piece.clip.first + frame - piece.start);
    return -1;
  } catch (...) {
    return -1;
  }
}
