// Host main application services.
//
// Facts about the open project (format, active scene, project number), scene lookup
// by id, the scene requesters, and the request that keeps the host's rendered
// result of an effect after its editor closes without a change.
#pragma once

#include <cstdint>

#include "host/nsl.h"

struct MainInfo {
  int16_t width;         // field width of the project
  int16_t height;        // field height (a frame has twice as many lines)
  int32_t pixelAspect;   // per mille
  int32_t fieldsPerSecond;
  int32_t interlaced;    // 1 when frames are two fields of different moments
};

// 0 or -1.
int32_t mainGetInfo(MainInfo* info);
// Unique id of the active scene (the one open in the host), 0 when none.
uint32_t mainGetActSceneID();
int32_t mainGetActiveProjectNumber();
// Scene record with that unique id in the project, or null.
NslAVRecord* mainGetAVRecordFromId(uint32_t id, int32_t project);
// Let the user pick a scene; its unique id, or 0 when cancelled. flags 1.
uint32_t mainSelectSceneRequester(int32_t flags);
// The same, starting at the scene startId (0: none).
uint32_t mainSelectSceneRequesterExt(uint32_t startId, int32_t flags);
// Called once by an edit action that changed nothing: the host keeps its rendering.
void mainDontInvalidateOperatorAfterOpactionGadgetupWithButton();
