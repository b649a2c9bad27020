#include "animation_lead.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "composition_format.h"
#include "composition_json.h"
#include "core/session.h"
#include "tx/media_path.h"

namespace {

struct Lead {
  std::string file;
  int32_t images;
};

// The leads in the order the render opens the handles: the background animation's
// as the render begins, then those of the layers on at `first` that are drawn in
// full, from the last layer of the list to the first. A preview draws only the
// current layer in full; the others are outlines, which show no image.
std::vector<Lead> leadsAt(const Composition& c, int32_t origin, int32_t first, bool preview) {
  std::vector<Lead> leads;
  std::string file;
  if (c.backgroundType == kBackgroundAnim && hostMediaFile(&c.backgroundAnimName, &file))
    leads.push_back({file, 2 * (first - origin)});
  for (const ListNode* node = lstLast(&c.layers); node; node = lstPrev(node)) {
    const auto* layer = reinterpret_cast<const Layer*>(node);
    if (layer->sourceType != kSourceAnim || first < layer->startFrame || first > layer->endFrame ||
        (preview && layer != c.currentLayer) || !hostMediaFile(&layer->animName, &file))
      continue;
    // A layer that comes on at `first` keeps its place with a lead of 0, so that a
    // later layer of the same file does not take its lead.
    leads.push_back({file, 2 * (first - std::max(origin, layer->startFrame))});
  }
  return leads;
}

}  // namespace

void leadAnimations(int32_t origin, int32_t first, bool preview) {
  clearAnimationLead();
  Composition c;
  if (origin >= first || !openComposition(&c)) return;
  readSettingsFile(&c);
  selectStoredPositions(&c);
  std::vector<Lead> leads = leadsAt(c, origin, first, preview);
  freeLayerRecords(&c.layers);
  // Each layer's handle opens once: its lead is taken by the first open of its file.
  hostSession().animationLead = [leads = std::move(leads)](const std::string& file) mutable {
    const auto it = std::find_if(leads.begin(), leads.end(), [&](const Lead& l) { return l.file == file; });
    if (it == leads.end()) return 0;
    const int32_t images = it->images;
    leads.erase(it);
    return images;
  };
}

void clearAnimationLead() { hostSession().animationLead = nullptr; }
