#include "core/session.h"
#include "host/nxtl.h"

// No capture or playback board unless the session says otherwise.
uint32_t nxtlGetHardwareStatus() { return hostSession().hardwareStatus; }
