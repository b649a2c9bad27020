// Rectangles of the GUI, in screen pixels unless said otherwise.
#pragma once

#include <algorithm>
#include <cstdint>

// Right and bottom edges are exclusive: x 10 with width 5 covers 10 to 14, and right() is 15.
struct GuiRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;

  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(int32_t px, int32_t py) const {
    return px >= x && py >= y && px < x + w && py < y + h;
  }
  int32_t right() const { return x + w; }
  int32_t bottom() const { return y + h; }
};

// Rectangles that merely touch share no pixel and give an empty result.
inline GuiRect guiIntersect(const GuiRect& a, const GuiRect& b) {
  const int32_t x0 = std::max(a.x, b.x);
  const int32_t y0 = std::max(a.y, b.y);
  const int32_t x1 = std::min(a.right(), b.right());
  const int32_t y1 = std::min(a.bottom(), b.bottom());
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Empty rectangles are skipped, otherwise a default one at 0, 0 would stretch the result to the
// origin.
inline GuiRect guiUnion(const GuiRect& a, const GuiRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int32_t x0 = std::min(a.x, b.x);
  const int32_t y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0};
}

// An inset of more than half the size gives a negative width or height, which empty() reports as
// empty.
inline GuiRect guiInset(const GuiRect& r, int32_t d) { return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }
