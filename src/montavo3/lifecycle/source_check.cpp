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
#include "host/ug.h"
#include "lifecycle/host_facts.h"
#include "montavo3.h"

namespace {

// What an archive's lost sources become, so that the user sees what is missing.
constexpr uint32_t kLostSourceRGB = 0x00FF00FF;

// Tests by really loading the picture, so a file that exists but cannot be read as an image counts
// as lost too.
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

// 0 stands for a project without scenes; the callers test for it before they keep the id.
int32_t firstSceneId() {
  NslAVRecord* first = nslGetFirstScene();
  return first ? static_cast<int32_t>(nslAVRecordGetUniqueID(first)) : 0;
}

// For kColourArea the background keeps the colour it already has; only kGreenArea overwrites it
// with the lost-source colour.
void fallBackToColour(Composition& c, LostSource lost) {
  c.backgroundType = kBackgroundColour;
  c.backgroundFit = 1;
  c.tileScale = 0;
  c.panX = c.panY = -1;
  if (lost == LostSource::kGreenArea) c.backgroundColour = ugRGB2YUV(kLostSourceRGB);
}

// The two kinds of loss differ: kGreenArea changes the fill colour and leaves the keyframes, while
// kColourArea keeps the fill colour and resets aspect and crop in the timed keyframes.
void loseSource(Layer* layer, LostSource lost) {
  layer->sourceType = kSourceColour;
  if (lost == LostSource::kGreenArea) {
    layer->fillColour = ugRGB2YUV(kLostSourceRGB);
    return;
  }
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) {
    auto* key = reinterpret_cast<Keyframe*>(n);
    if (key->kind != kKeyTimed) continue;
    key->keepAspect = 0;
    key->cropLeft = key->cropTop = key->cropRight = key->cropBottom = -1;
  }
}

}  // namespace

// Returns true when it has changed the composition, false when the source is still there or its
// type needs no check.
bool checkBackgroundSource(const std::string& home, Composition& c, LostSource lost) {
  switch (c.backgroundType) {
    case kBackgroundHostVideo:
      // Only an archive can bring the host's video into a scene use of the effect.
      if (lost != LostSource::kGreenArea || isSet(c.storyboardUse)) return false;
      c.backgroundType = kBackgroundColour;
      c.backgroundColour = ugRGB2YUV(kLostSourceRGB);
      return true;
    case kBackgroundClip:
      if (mainGetAVRecordFromId(static_cast<uint32_t>(c.backgroundClipId), mainGetActiveProjectNumber()))
        return false;
      // The background stays a clip as long as the project has a scene to offer; only without one
      // does it become a colour.
      c.backgroundClipId = firstSceneId();
      if (c.backgroundClipId == 0) fallBackToColour(c, lost);
      return true;
    case kBackgroundImage:
      if (imageReadable(&c.backgroundImageName)) return false;
      c.backgroundImageChosen = 0;
      fallBackToColour(c, lost);
      return true;
    case kBackgroundAnim:
      if (animFileExists(home, &c.backgroundAnimName)) return false;
      c.backgroundAnimChosen = 0;
      fallBackToColour(c, lost);
      return true;
    default:
      return false;
  }
}

// Source, border image and mask are checked independently, so one call can replace all three. The
// result tells whether at least one was replaced.
bool checkLayerSources(const std::string& home, Layer* layer, LostSource lost) {
  bool changed = false;
  switch (layer->sourceType) {
    case kSourceClip:
      if (!sceneWithId(static_cast<uint32_t>(layer->sourceClipId))) {
        layer->sourceClipId = firstSceneId();
        if (layer->sourceClipId == 0) loseSource(layer, lost);
        changed = true;
      }
      break;
    case kSourceStill:
      if (!imageReadable(&layer->imageName)) {
        layer->imageChosen = 0;
        loseSource(layer, lost);
        changed = true;
      }
      break;
    case kSourceAnim:
      if (!animFileExists(home, &layer->animName)) {
        layer->animChosen = 0;
        loseSource(layer, lost);
        changed = true;
      }
      break;
    default:
      break;
  }
  // The border image matters only while the border is on and of type 1. Type 2 is the colour
  // border, which needs no file and uses the layer's border colour.
  if (isSet(layer->borderOn) && layer->borderType == 1 && !imageReadable(&layer->borderImageName)) {
    layer->borderType = 2;
    layer->borderImageChosen = 0;
    changed = true;
  }
  // A lost mask has no substitute: masking is switched off for the layer.
  if (isSet(layer->maskOn) && !imageReadable(&layer->maskName)) {
    layer->maskOn = 0;
    layer->maskChosen = 0;
    changed = true;
  }
  return changed;
}

bool animFileExists(const std::string& home, const TxName* name) {
  namespace fs = std::filesystem;
  const auto* start = reinterpret_cast<const char*>(name->bytes + kMediaNamePathOffset);
  const size_t room = kMediaNameBytes - kMediaNamePathOffset;
  // strnlen gives room when the field holds no terminating zero; such a name is refused below, as
  // is an empty one.
  const size_t length = strnlen(start, room);
  if (home.empty() || length == 0 || length == room) return false;
  // A path that climbs out of the home folder names nothing of the media library.
  const fs::path root = fs::path(home).lexically_normal() / "";
  const fs::path file = fs::path(home + "/" + std::string(start, length)).lexically_normal();
  // The root ends in a slash, so a sibling folder with a longer name does not match: with home
  // /a/kv, the path ../kv2/x becomes /a/kv2/x, which does not begin with /a/kv/.
  if (file.string().rfind(root.string(), 0) != 0) return false;
  // Opening the file shows that it can be read, not merely that it exists.
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// Here -1 means that a source was replaced and the composition marked modified, not that the check
// failed; prepareRender carries on either way.
int32_t checkSources(OperatorState* state) {
  Composition& c = state->composition;
  bool changed = checkBackgroundSource(state->home, c, LostSource::kColourArea);
  // The call stands before the "|| changed" so that it runs for every layer; the other way round,
  // the first change would end the checking.
  for (ListNode* n = lstFirst(&c.layers); n; n = lstNext(n))
    changed = checkLayerSources(state->home, reinterpret_cast<Layer*>(n),
                                LostSource::kColourArea) || changed;
  if (!changed) return 0;
  c.modified = 1;
  return -1;
}
