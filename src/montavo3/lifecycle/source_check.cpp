// Replacing sources that have disappeared since the composition was saved.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/main.h"
#include "host/nsl.h"
#include "host/op.h"
#include "host/tx.h"
#include "lifecycle/host_facts.h"
#include "montavo3.h"

namespace {

bool imageReadable(const TxName* name) {
  Image* picture = txGetOpImage(name, kImageYUVA, 0);
  if (!picture) return false;
  opFreeImage(picture);
  return true;
}

NslAVRecord* sceneWithId(uint32_t id) {
  for (NslAVRecord* r = nslGetFirstScene(); r; r = nslGetNextScene(r))
    if (nslAVRecordGetUniqueID(r) == id) return r;
  return nullptr;
}

int32_t firstSceneId() {
  NslAVRecord* first = nslGetFirstScene();
  return first ? static_cast<int32_t>(nslAVRecordGetUniqueID(first)) : 0;
}

void fallBackToColour(Composition& c) {
  c.backgroundType = kBackgroundColour;
  c.backgroundFit = 1;
  c.tileScale = 0;
  c.panX = c.panY = -1;
}

// True when the background had to change.
bool checkBackground(Composition& c) {
  switch (c.backgroundType) {
    case kBackgroundClip:
      if (mainGetAVRecordFromId(static_cast<uint32_t>(c.backgroundClipId), mainGetActiveProjectNumber()))
        return false;
      c.backgroundClipId = firstSceneId();
      if (c.backgroundClipId == 0) fallBackToColour(c);
      return true;
    case kBackgroundImage:
      if (imageReadable(&c.backgroundImageName)) return false;
      c.backgroundImageChosen = 0;
      fallBackToColour(c);
      return true;
    case kBackgroundAnim:
      if (animFileExists(&c.backgroundAnimName)) return false;
      c.backgroundAnimChosen = 0;
      fallBackToColour(c);
      return true;
    default:
      return false;
  }
}

void loseSource(Layer* layer) {
  layer->sourceType = kSourceColour;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) {
    auto* key = reinterpret_cast<Keyframe*>(n);
    if (key->kind != kKeyTimed) continue;
    key->keepAspect = 0;
    key->cropLeft = key->cropTop = key->cropRight = key->cropBottom = -1;
  }
}

// True when the layer had to change.
bool checkLayer(Layer* layer) {
  bool changed = false;
  switch (layer->sourceType) {
    case kSourceClip:
      if (!sceneWithId(static_cast<uint32_t>(layer->sourceClipId))) {
        layer->sourceClipId = firstSceneId();
        if (layer->sourceClipId == 0) loseSource(layer);
        changed = true;
      }
      break;
    case kSourceStill:
      if (!imageReadable(&layer->imageName)) {
        layer->imageChosen = 0;
        loseSource(layer);
        changed = true;
      }
      break;
    case kSourceAnim:
      if (!animFileExists(&layer->animName)) {
        layer->animChosen = 0;
        loseSource(layer);
        changed = true;
      }
      break;
    default:
      break;
  }
  if (isSet(layer->borderOn) && layer->borderType == 1 && !imageReadable(&layer->borderImageName)) {
    layer->borderType = 2;
    layer->borderImageChosen = 0;
    changed = true;
  }
  if (isSet(layer->maskOn) && !imageReadable(&layer->maskName)) {
    layer->maskOn = 0;
    layer->maskChosen = 0;
    changed = true;
  }
  return changed;
}

}  // namespace

bool animFileExists(const TxName* name) {
  namespace fs = std::filesystem;
  const char* home = std::getenv("KVHOME");
  const auto* start = reinterpret_cast<const char*>(name->bytes + kMediaNamePathOffset);
  const size_t room = kMediaNameBytes - kMediaNamePathOffset;
  const size_t length = strnlen(start, room);
  if (!home || length == 0 || length == room) return false;
  // A path that climbs out of the home folder names nothing of the media library.
  const fs::path root = fs::path(home).lexically_normal() / "";
  const fs::path file = fs::path(std::string(home) + "/" + std::string(start, length)).lexically_normal();
  if (file.string().rfind(root.string(), 0) != 0) return false;
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

int32_t checkSources() {
  Composition& c = gComposition;
  bool changed = checkBackground(c);
  for (ListNode* n = lstFirst(&c.layers); n; n = lstNext(n))
    changed = checkLayer(reinterpret_cast<Layer*>(n)) || changed;
  if (!changed) return 0;
  c.modified = 1;
  return -1;
}
