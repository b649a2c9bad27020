// The scene list's records: one per scene id, kept for the life of the host so that
// a record handed out stays valid whatever the session does with its scenes.
#pragma once

#include <string>

#include "core/session.h"
#include "host/nsl.h"

struct NslAVRecord {
  uint32_t id;
  std::u16string name;
};

// The record of the scene, its name brought up to date.
NslAVRecord* nslRecordOf(const HostScene& scene);
// The session's scene of the record, or null when the project no longer has it.
const HostScene* nslSceneOf(const NslAVRecord* record);
