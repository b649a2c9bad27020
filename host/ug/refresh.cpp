// Screen updates: held and released (the holds nest), and rectangles shown.
#include "gui/refresh.h"
#include "host/ug.h"

void ugDisableRefresh(int32_t) { guiHoldRefresh(); }

void ugEnableRefresh(int32_t) { guiReleaseRefresh(); }

void ugRefresh(int32_t, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (x1 < x0 || y1 < y0) return;
  guiMarkDirty({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
  guiPresent();
}
