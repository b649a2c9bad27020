// The project's scenes as the host's scene list.
#include "core/session.h"
#include "host/nsl.h"
#include "nsl/clip_layout.h"
#include "nsl/records.h"

namespace {

// The record's clip; a record whose scene left the project has none.
bool clipOfRecord(const NslAVRecord* record, ClipRange* clip) {
  return record && hostClipOfScene(record->id, clip);
}

}  // namespace

NslAVRecord* nslGetFirstScene() {
  try {
    const auto& scenes = hostSession().scenes;
    return scenes.empty() ? nullptr : nslRecordOf(scenes.front());
  } catch (...) {
    return nullptr;
  }
}

NslAVRecord* nslGetNextScene(NslAVRecord* record) {
  try {
    const auto& scenes = hostSession().scenes;
    const HostScene* scene = nslSceneOf(record);
    if (!scene || scene == &scenes.back()) return nullptr;
    return nslRecordOf(*(scene + 1));
  } catch (...) {
    return nullptr;
  }
}

uint32_t nslAVRecordGetUniqueID(NslAVRecord* record) { return record ? record->id : 0; }

const XChar* nslGetAVRecordName(NslAVRecord* record) {
  static const XChar kNone[1] = {0};
  return record ? record->name.c_str() : kNone;
}

int32_t nslGetTrimmedAVRecordLength(NslAVRecord* record) {
  try {
    ClipRange clip;
    return clipOfRecord(record, &clip) ? clip.length : 0;
  } catch (...) {
    return 0;
  }
}

int32_t nslGetVideoFrameOffset(NslAVRecord* record, int32_t frame) {
  try {
    ClipRange clip;
    if (!clipOfRecord(record, &clip) || frame < 0 || frame >= clip.length) return -1;
    return clip.first + frame;
  } catch (...) {
    return -1;
  }
}

// A clip stands for itself by its first frame.
int32_t nslAVRecordGetReferenceFrame(NslAVRecord* record) {
  return nslGetVideoFrameOffset(record, 0);
}
