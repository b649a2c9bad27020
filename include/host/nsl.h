// Host scene list and storyboard.
//
// The scene list holds the project's clips (AV records), each with a unique id and a
// range of frames in the host's global clip space. The storyboard is the ordered
// list of scenes being edited, with long effects (operators) placed over them.
#pragma once

#include <cstdint>

#include "host/xc.h"

struct NslAVRecord;  // opaque scene record, owned by the scene list
struct NslSBScene;   // opaque storyboard cursor
struct NslLongFX;    // opaque long effect on the storyboard

// ---------------------------------------------------------------------------
// Scene list

// First scene of the project, or null when there is none.
NslAVRecord* nslGetFirstScene();
// Null after the last.
NslAVRecord* nslGetNextScene(NslAVRecord* record);
uint32_t nslAVRecordGetUniqueID(NslAVRecord* record);
// Name of the clip; owned by the scene list.
const XChar* nslGetAVRecordName(NslAVRecord* record);
// Global frame (as nslGetVideoFrameOffset gives them) of the picture that stands for
// the clip, or -1.
int32_t nslAVRecordGetReferenceFrame(NslAVRecord* record);
// Length of the clip in frames after trimming.
int32_t nslGetTrimmedAVRecordLength(NslAVRecord* record);
// Global frame (for umGetField, field = 2 x frame) of frame `frame` of the trimmed
// clip, or -1.
int32_t nslGetVideoFrameOffset(NslAVRecord* record, int32_t frame);

// ---------------------------------------------------------------------------
// Storyboard

struct NslSBSceneInfo {
  NslAVRecord* record;    // the scene's clip
  NslLongFX* longEffect;  // long effect starting on this scene, or null
  uint32_t reserved[6];
};

// Cursor for walking the storyboard, or null. Freed with nslSBFreeScene.
NslSBScene* nslSBAllocScene();
void nslSBFreeScene(NslSBScene* scene);
// Move the cursor; 0, or -1 when there is no (further) scene.
int32_t nslSBGetFirstScene(NslSBScene* scene);
int32_t nslSBGetNextScene(NslSBScene* scene);
// 0 or -1.
int32_t nslSBGetSceneInfo(NslSBScene* scene, NslSBSceneInfo* info);
// Operator handle of the effect's operator instance.
int32_t nslSBLongFXGetOperator(NslLongFX* effect);
// Frame of the edited video at which the effect starts.
int32_t nslSBLongFXGetAbsolutePos(NslLongFX* effect);
// Global field number (for umGetField) of the edited video under the effects at the
// frame, or -1. flags 1.
int32_t nslSBGetFinalFrame(int32_t frame, int32_t flags);
