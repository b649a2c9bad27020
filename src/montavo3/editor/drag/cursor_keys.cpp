// The cursor keys' steps that the move, move-path, size and pan drags share.
#include "editor/drag/drag_steps.h"
#include "host/ug.h"

namespace {

// The plain distance counts only off the grid: with plain 10, a v of 100 becomes 110 or 90.
int32_t step(int32_t v, bool up, int32_t plain, bool grid, int32_t gridStep) {
  if (!grid) return up ? v + plain : v - plain;
  return up ? nextGridLine(v, gridStep) : prevGridLine(v, gridStep);
}

}  // namespace

// Down raises y and up lowers it, as screen coordinates run downwards. False means the code is no
// cursor key, and x and y are unchanged.
bool cursorKeyStep(uint16_t code, int32_t plain, bool grid, int32_t stepX, int32_t stepY,
                   int32_t* x, int32_t* y) {
  switch (code) {
    case kUgKeyLeft: *x = step(*x, false, plain, grid, stepX); return true;
    case kUgKeyRight: *x = step(*x, true, plain, grid, stepX); return true;
    case kUgKeyUp: *y = step(*y, false, plain, grid, stepY); return true;
    case kUgKeyDown: *y = step(*y, true, plain, grid, stepY); return true;
    default: return false;
  }
}
