// Main application services that describe the open project.
#include "core/session.h"
#include "host/main.h"

uint32_t mainGetActSceneID() { return hostSession().activeScene; }

// Only counts the calls; nothing is invalidated or kept here.
void mainDontInvalidateOperatorAfterOpactionGadgetupWithButton() {
  ++hostSession().keepRenderedResultCalls;
}

int32_t mainGetInfo(MainInfo* info) {
  if (!info) return -1;
  const HostFormat& f = hostSession().format;
  info->width = static_cast<int16_t>(f.width);
  // The height of one field, not of the frame: 1080 lines are reported as 540.
  info->height = static_cast<int16_t>(f.height / 2);
  info->pixelAspect = f.pixelAspect;
  // Two fields to a frame, so 25 frames per second give 50.
  info->fieldsPerSecond = 2 * f.fps;
  info->interlaced = f.interlaced ? 1 : 0;
  return 0;
}

int32_t mainGetActiveProjectNumber() { return hostSession().projectNumber; }
