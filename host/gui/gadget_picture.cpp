// Pictures: a picture fitted into a sunken frame at its pixel aspect. A selectable
// picture is a tile (its text below it, a frame when selected) that reports clicks.
// With an editable crop the rectangle is drawn over the picture: a press on a corner
// drags that corner, inside it moves the rectangle, elsewhere starts a new one; every
// change reports event 2 and the end of the drag event 3.
#include <algorithm>

#include "gui/draw.h"
#include "gui/gadget_draw.h"
#include "gui/gadget_face.h"
#include "gui/gadget_input.h"
#include "gui/gadget_kind.h"
#include "gui/gui_state.h"
#include "gui/messages.h"
#include "gui/theme.h"

namespace {

enum CropMode { kNone, kTopLeft, kTopRight, kBottomRight, kBottomLeft, kMove, kNew };

GuiRect pictureArea(const GuiGadget* g) {
  GuiRect r = guiInset(guiGadgetScreenRect(g), 2);
  if (g->picture.selectable && !g->text.empty()) r.h -= guiMetrics().rowHeight;
  return r;
}

// Where the picture shows: fitted into the area at its pixel aspect, centred.
GuiRect shownRect(const GuiGadget* g) {
  const GuiPicture& p = g->picture;
  const GuiRect area = pictureArea(g);
  if (p.width <= 0 || p.height <= 0 || area.empty()) return area;
  const double w = p.width * (p.aspect > 0 ? p.aspect : 1000) / 1000.0;
  const double scale = std::min(area.w / w, static_cast<double>(area.h) / p.height);
  const int32_t sw = std::max(1, static_cast<int32_t>(w * scale));
  const int32_t sh = std::max(1, static_cast<int32_t>(p.height * scale));
  return {area.x + (area.w - sw) / 2, area.y + (area.h - sh) / 2, sw, sh};
}

GuiRect cropOnScreen(const GuiGadget* g) {
  const GuiRect s = shownRect(g);
  const GuiPicture& p = g->picture;
  if (p.width <= 0 || p.height <= 0) return {};
  auto sx = [&](int32_t v) { return s.x + static_cast<int32_t>(int64_t{v} * s.w / p.width); };
  auto sy = [&](int32_t v) { return s.y + static_cast<int32_t>(int64_t{v} * s.h / p.height); };
  const int32_t x0 = sx(p.crop.x), y0 = sy(p.crop.y);
  return {x0, y0, sx(p.crop.right()) - x0, sy(p.crop.bottom()) - y0};
}

// Screen point to picture pixels, clamped to the picture.
void toPicture(const GuiGadget* g, int32_t x, int32_t y, int32_t* px, int32_t* py) {
  const GuiRect s = shownRect(g);
  const GuiPicture& p = g->picture;
  *px = std::clamp(static_cast<int32_t>(int64_t{x - s.x} * p.width / std::max(1, s.w)), 0, p.width);
  *py = std::clamp(static_cast<int32_t>(int64_t{y - s.y} * p.height / std::max(1, s.h)), 0, p.height);
}

int32_t handleSize() { return std::max(8, guiMetrics().radius * 3); }

CropMode modeAt(const GuiGadget* g, int32_t x, int32_t y) {
  const GuiRect c = cropOnScreen(g);
  const int32_t h = handleSize();
  auto near = [&](int32_t cx, int32_t cy) { return std::abs(x - cx) <= h && std::abs(y - cy) <= h; };
  if (near(c.x, c.y)) return kTopLeft;
  if (near(c.right(), c.y)) return kTopRight;
  if (near(c.right(), c.bottom())) return kBottomRight;
  if (near(c.x, c.bottom())) return kBottomLeft;
  // A rectangle that covers the whole picture cannot move: a press in it starts anew.
  const GuiPicture& p = g->picture;
  const bool whole = p.crop.w >= p.width && p.crop.h >= p.height;
  if (c.contains(x, y) && !whole) return kMove;
  return kNew;
}

// A rectangle between two corners, kept within the picture and the size limits.
GuiRect spanned(const GuiPicture& p, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  int32_t x0 = std::min(ax, bx), x1 = std::max(ax, bx);
  int32_t y0 = std::min(ay, by), y1 = std::max(ay, by);
  const int32_t minW = std::min(p.minCropWidth, p.width), minH = std::min(p.minCropHeight, p.height);
  x1 = std::clamp(x1, x0 + minW, x0 + std::max(minW, p.maxCropWidth));
  y1 = std::clamp(y1, y0 + minH, y0 + std::max(minH, p.maxCropHeight));
  if (x1 > p.width) { x0 -= x1 - p.width; x1 = p.width; }
  if (y1 > p.height) { y0 -= y1 - p.height; y1 = p.height; }
  return {std::max(0, x0), std::max(0, y0), x1 - std::max(0, x0), y1 - std::max(0, y0)};
}

void drawPicture(GuiGadget* g, const GuiRect& r, const GuiRect& clip) {
  const GuiTheme& t = guiTheme();
  const GuiPicture& p = g->picture;
  guiDrawField(r, false, clip);
  const GuiRect shown = shownRect(g);
  if (!p.pixels.empty()) guiDrawPixels(p.pixels.data(), p.width, p.height, shown, clip);
  if (p.selectable) {
    if (!g->text.empty())
      guiDrawText(g->text, {r.x + 4, r.bottom() - guiMetrics().rowHeight - 2, r.w - 8, guiMetrics().rowHeight},
                  g->state == 1 ? t.text : t.textDim, GuiAlign::kCentre, clip);
    if (g->state == 1) guiFrameRound(r, guiMetrics().radius, 3, t.accent, clip);
    if (guiGadgetFace(g) == GuiFace::kPressed) guiFillRound(r, guiMetrics().radius, 0x30000000u, clip);
  }
  if (p.cropEditable) {
    const GuiRect c = cropOnScreen(g);
    const GuiRect inside = guiIntersect(clip, shown);
    // Everything outside the crop is darkened.
    guiFillRect({shown.x, shown.y, shown.w, c.y - shown.y}, t.shade, inside);
    guiFillRect({shown.x, c.bottom(), shown.w, shown.bottom() - c.bottom()}, t.shade, inside);
    guiFillRect({shown.x, c.y, c.x - shown.x, c.h}, t.shade, inside);
    guiFillRect({c.right(), c.y, shown.right() - c.right(), c.h}, t.shade, inside);
    guiFrameRound(guiInset(c, -1), 0, 2, 0xFFFFFFFFu, clip);
    const int32_t h = handleSize();
    for (auto [hx, hy] : {std::pair{c.x, c.y}, {c.right(), c.y}, {c.right(), c.bottom()}, {c.x, c.bottom()}}) {
      guiFillRect({hx - h / 2, hy - h / 2, h, h}, 0xFFFFFFFFu, clip);
      guiFrameRound({hx - h / 2, hy - h / 2, h, h}, 0, 1, t.accent, clip);
    }
  }
  if (guiGadgetHasFocus(g)) guiDrawFocusRing(r, clip);
}

// A tile is held like a button; a crop starts its drag.
void pressPicture(GuiGadget* g, int32_t x, int32_t y) {
  if (!g->picture.cropEditable) {
    if (g->picture.selectable) guiHoldPressed(g, x, y);
    return;
  }
  GuiInteraction& in = guiState().interaction;
  in.cropDrag = g->handle;
  in.cropMode = modeAt(g, x, y);
  in.cropStart = g->picture.crop;
  toPicture(g, x, y, &in.cropPressX, &in.cropPressY);
}

void dragCrop(GuiGadget* g, int32_t x, int32_t y) {
  const GuiInteraction& in = guiState().interaction;
  GuiPicture& p = g->picture;
  const GuiRect s = in.cropStart;
  int32_t px, py;
  toPicture(g, x, y, &px, &py);
  GuiRect next = p.crop;
  switch (in.cropMode) {
    case kTopLeft: next = spanned(p, px, py, s.right(), s.bottom()); break;
    case kTopRight: next = spanned(p, s.x, py, px, s.bottom()); break;
    case kBottomRight: next = spanned(p, s.x, s.y, px, py); break;
    case kBottomLeft: next = spanned(p, px, s.y, s.right(), py); break;
    case kNew: next = spanned(p, in.cropPressX, in.cropPressY, px, py); break;
    case kMove:
      next.x = std::clamp(s.x + px - in.cropPressX, 0, p.width - s.w);
      next.y = std::clamp(s.y + py - in.cropPressY, 0, p.height - s.h);
      break;
    default: return;
  }
  if (next.x == p.crop.x && next.y == p.crop.y && next.w == p.crop.w && next.h == p.crop.h) return;
  p.crop = next;
  guiDrawGadget(g);
  guiPostGadgetChange(g, kUgEventChanged, 0);
}

void releaseCrop(GuiGadget* g) {
  guiState().interaction.cropDrag = kUgNoElement;
  guiPostGadgetChange(g, kUgEventReleased, 0);
}

void cancelCrop(GuiGadget* g) {
  GuiInteraction& in = guiState().interaction;
  g->picture.crop = in.cropStart;
  in.cropDrag = kUgNoElement;
  guiDrawGadget(g);
}

// A tile reports a click as its selection.
void activatePicture(GuiGadget* g) {
  if (g->picture.selectable) guiPostGadgetChange(g, kUgEventChanged, 1);
}

}  // namespace

extern const GuiGadgetKind kGuiPictureKind = {.draw = drawPicture,
                                       .press = pressPicture,
                                       .activate = activatePicture,
                                       .drag = dragCrop,
                                       .release = releaseCrop,
                                       .cancel = cancelCrop};
