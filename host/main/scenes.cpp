// Scene lookups of the main application.
#include "core/session.h"
#include "host/main.h"
#include "nsl/records.h"

// Searches the session's scenes in order for the id and gives the first match's record, or null
// for another project's number.
NslAVRecord* mainGetAVRecordFromId(uint32_t id, int32_t project) {
  try {
    const HostSession& s = hostSession();
    if (project != s.projectNumber) return nullptr;
    for (const HostScene& scene : s.scenes)
      if (scene.id == id) return nslRecordOf(scene);
    return nullptr;
  } catch (...) {
    // Callers see an exception as null, just like an unknown id.
    return nullptr;
  }
}
