// The screen of the GUI: its size and pixel aspect (the session's, which follows the
// window), and its buffer of screen words, 0xAARRGGBB, one row per screen width.
#include "core/session.h"
#include "gui/gui_state.h"
#include "host/ug.h"

int32_t ugGetScreenWidth() { return hostSession().screenWidth; }
int32_t ugGetScreenHeight() { return hostSession().screenHeight; }
int32_t ugGetPixelAspect() { return hostSession().screenPixelAspect; }

// 16-bit buffers of this host are 5-6-5 RGB.
int32_t ugGetDefaultMonitor() { return kUgMonitorRgb565; }

uint32_t* ugGetVGAScreenAddress() {
  guiSyncScreenSize();
  return guiState().screen.data();
}

// The host has no bars of its own: the whole screen is visible.
int32_t ugGetVisibleArea(UgRect* area) {
  if (!area) return -1;
  *area = {0, 0, static_cast<int16_t>(ugGetScreenWidth()), static_cast<int16_t>(ugGetScreenHeight())};
  return 0;
}
