/*
 * Keeps one heap-allocated record per scene id, made on first request, and leads from a record
 * back to its scene by id.
 */
#include "nsl/records.h"

#include <map>
#include <memory>

#include "xc/utf.h"

namespace {

struct SceneRecords {
  std::map<uint32_t, std::unique_ptr<NslAVRecord>> byId;
};
SceneRecords gRecords;

}  // namespace

NslAVRecord* nslRecordOf(const HostScene& scene) {
  std::unique_ptr<NslAVRecord>& record = gRecords.byId[scene.id];
  if (!record) record = std::make_unique<NslAVRecord>(NslAVRecord{scene.id, {}});
  std::u16string name = utf8ToUtf16(scene.name);
  // Assigned only on a change, so character pointers taken from the name survive repeated calls.
  if (name != record->name) record->name = std::move(name);
  return record.get();
}

const HostScene* nslSceneOf(const NslAVRecord* record) {
  if (!record) return nullptr;
  for (const HostScene& scene : hostSession().scenes)
    if (scene.id == record->id) return &scene;
  return nullptr;
}
