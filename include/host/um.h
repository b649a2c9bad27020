// Host motion-clip reader.
//
// Reads single fields of the project's scene clips. Field numbers count in the host's
// global clip space (twice the frame offsets of nsl.h); the reader picks the clip.
#pragma once

#include <cstdint>

#include "host/op.h"

struct UmReader;  // opaque; owned by the host, never released by the caller

enum UmReadMode : int32_t {
  kUmModeNormal = 0,
  kUmModeHardware = 2,  // when nxtlGetHardwareStatus has kNxtlHardwarePresent
};

// The host's reader, or null when none is available. The operator passes 0, 0.
UmReader* umOpen(int32_t channel, int32_t flags);
// Reads one field into the caller's type-1 field image (its size decides the scale);
// 0 or -1.
int32_t umGetField(UmReader* reader, Image* field, int32_t mode, int32_t fieldNumber);
// Field order of the clips: 0 when the even field number is the upper field of a
// frame, non-zero when it is the lower one.
int32_t umGetFirstFieldStatus();
