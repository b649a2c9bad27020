// Host tool library.
//
// Small services of the host installation: unique ids and the state of the video
// hardware.
#pragma once

#include <cstdint>

// Bit of nxtlGetHardwareStatus: a capture/playback board is present; clip fields are
// then read with reader mode 2 (see um.h).
constexpr uint32_t kNxtlHardwarePresent = 0x1u;

uint32_t nxtlGetHardwareStatus();
// A new id, never 0 and never repeated while the host runs.
uint32_t nxtlGetUniqueID();
