// Screen facts of the GUI backend.
#include "core/session.h"
#include "host/ug.h"

int32_t ugGetScreenWidth() { return hostSession().screenWidth; }
int32_t ugGetScreenHeight() { return hostSession().screenHeight; }
int32_t ugGetPixelAspect() { return hostSession().screenPixelAspect; }
