/*
 * Paints into the screen words kept in guiState(). A drawing function cuts its shape to the clip
 * and the screen, walks the pixels that remain and passes that area to guiMarkDirty. Shapes, text
 * and icons are mixed in through guiBlend, while scaled pictures and restored areas overwrite.
 * Corners, text and scaling are placed from the uncut rectangle, so repainting a small clip gives
 * the same pixels there as painting the whole.
 */
#include "gui/draw.h"

#include <algorithm>
#include <cmath>

#include "gui/gui_state.h"
#include "gui/refresh.h"
#include "gui/theme.h"
#include "res/renditions.h"
#include "text/text.h"

namespace {

// The drawing loops run over this result, which keeps row() and the column index inside the buffer
// even when the caller's clip reaches past the screen.
GuiRect clipToScreen(const GuiRect& r, const GuiRect& clip) {
  return guiIntersect(guiIntersect(r, clip), guiScreenRect());
}

uint32_t* row(int32_t y) {
  GuiState& s = guiState();
  return s.screen.data() + static_cast<size_t>(y) * static_cast<size_t>(s.width);
}

// Coverage of a pixel centre by the rounded rectangle, from the distance to the corner
// circle; 255 inside, 0 outside, a one-pixel ramp on the rim.
uint32_t roundCoverage(const GuiRect& r, int32_t radius, int32_t px, int32_t py) {
  const double cx = px + 0.5;
  const double cy = py + 0.5;
  const double left = r.x + radius;
  const double right = r.right() - radius;
  const double top = r.y + radius;
  const double bottom = r.bottom() - radius;
  const double dx = cx < left ? left - cx : (cx > right ? cx - right : 0.0);
  const double dy = cy < top ? top - cy : (cy > bottom ? cy - bottom : 0.0);
  // Beside a straight edge there is no curve to measure. Points outside r in those bands also get
  // 255, so callers must keep to pixels inside r.
  if (dx == 0.0 || dy == 0.0) return 255;
  const double d = std::sqrt(dx * dx + dy * dy) - radius;
  // With r at 0,0 and radius 4, pixel (1, 0) is 2.5 and 3.5 from the corner centre: distance 4.30,
  // d 0.30, coverage 0.20, returned as 51.
  const double c = std::clamp(0.5 - d, 0.0, 1.0);
  return static_cast<uint32_t>(c * 255.0 + 0.5);
}

uint32_t channel(uint32_t word, int shift) { return (word >> shift) & 0xFF; }

// Bilinear sample of 0xAARRGGBB words at (fx, fy) in source pixels.
uint32_t sampleArgb(const uint32_t* p, int32_t w, int32_t h, double fx, double fy) {
  // Pixel i has its centre at i + 0.5, so 2.0 becomes 1.5, an even mix of pixels 1 and 2. The
  // clamp repeats the border pixels; w and h must be at least 1.
  fx = std::clamp(fx - 0.5, 0.0, static_cast<double>(w - 1));
  fy = std::clamp(fy - 0.5, 0.0, static_cast<double>(h - 1));
  const int32_t x0 = static_cast<int32_t>(fx);
  const int32_t y0 = static_cast<int32_t>(fy);
  const int32_t x1 = std::min(x0 + 1, w - 1);
  const int32_t y1 = std::min(y0 + 1, h - 1);
  const double tx = fx - x0;
  const double ty = fy - y0;
  const uint32_t a = p[y0 * w + x0], b = p[y0 * w + x1], c = p[y1 * w + x0], d = p[y1 * w + x1];
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double top = channel(a, shift) * (1 - tx) + channel(b, shift) * tx;
    const double bot = channel(c, shift) * (1 - tx) + channel(d, shift) * tx;
    out |= static_cast<uint32_t>(top * (1 - ty) + bot * ty + 0.5) << shift;
  }
  return out;
}

// 0xRRGGBBAA resource words to 0xAARRGGBB.
uint32_t resToArgb(uint32_t rgba) { return (rgba >> 8) | (rgba << 24); }

}  // namespace

GuiRect guiScreenRect() { return {0, 0, guiState().width, guiState().height}; }

uint32_t guiBlend(uint32_t under, uint32_t colour, uint32_t coverage) {
  // The two opacities multiply, rounded to nearest: alpha 128 at coverage 128 gives 64. Zero
  // leaves the word below untouched; anything painted comes out with alpha 255.
  const uint32_t a = (channel(colour, 24) * coverage + 127) / 255;
  if (a == 0) return under;
  if (a >= 255) return colour | 0xFF000000u;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t v = (channel(colour, shift) * a + channel(under, shift) * (255 - a) + 127) / 255;
    out |= v << shift;
  }
  return out;
}

void guiFillRect(const GuiRect& r, uint32_t colour, const GuiRect& clip) {
  const GuiRect c = clipToScreen(r, clip);
  if (c.empty()) return;
  const bool opaque = channel(colour, 24) == 255;
  for (int32_t y = c.y; y < c.bottom(); ++y) {
    uint32_t* line = row(y);
    for (int32_t x = c.x; x < c.right(); ++x)
      line[x] = opaque ? colour : guiBlend(line[x], colour, 255);
  }
  guiMarkDirty(c);
}

void guiFillRound(const GuiRect& r, int32_t radius, uint32_t colour, const GuiRect& clip) {
  // Half the shorter side is the most a corner can take before neighbouring arcs overlap: a 40 by
  // 10 face asked for 8 gets 5.
  radius = std::clamp(radius, 0, std::min(r.w, r.h) / 2);
  const GuiRect c = clipToScreen(r, clip);
  if (c.empty()) return;
  for (int32_t y = c.y; y < c.bottom(); ++y) {
    uint32_t* line = row(y);
    const bool cornerRow = y < r.y + radius || y >= r.bottom() - radius;
    for (int32_t x = c.x; x < c.right(); ++x) {
      const uint32_t cov = cornerRow ? roundCoverage(r, radius, x, y) : 255;
      if (cov) line[x] = guiBlend(line[x], colour, cov);
    }
  }
  guiMarkDirty(c);
}

void guiFrameRound(const GuiRect& r, int32_t radius, int32_t thickness, uint32_t colour,
                   const GuiRect& clip) {
  radius = std::clamp(radius, 0, std::min(r.w, r.h) / 2);
  const GuiRect inner = guiInset(r, thickness);
  // Taking the thickness off the radius keeps both arcs around one centre: radius 8 with thickness
  // 2 gives 6.
  const int32_t innerRadius = std::max(0, radius - thickness);
  const GuiRect c = clipToScreen(r, clip);
  if (c.empty()) return;
  for (int32_t y = c.y; y < c.bottom(); ++y) {
    uint32_t* line = row(y);
    for (int32_t x = c.x; x < c.right(); ++x) {
      const uint32_t outer = roundCoverage(r, radius, x, y);
      // Without contains(), roundCoverage would give 255 outside the inner rectangle's straight
      // edges and erase the outline there. Outer 255 against inner 51 paints 204.
      const uint32_t in = inner.contains(x, y) ? roundCoverage(inner, innerRadius, x, y) : 0;
      const uint32_t cov = outer > in ? outer - in : 0;
      if (cov) line[x] = guiBlend(line[x], colour, cov);
    }
  }
  guiMarkDirty(c);
}

std::u16string guiFitText(const std::u16string& text, int32_t width, TextFace* face) {
  if (textWidth(face, text) <= width) return text;
  const std::u16string ellipsis = u"\u2026";
  size_t lo = 0, hi = text.size();
  while (lo < hi) {  // the longest prefix that fits with the ellipsis
    // Rounding up makes lo = mid advance: with lo 3 and hi 4, rounding down could test 3 for ever.
    // Length 0 is never tested, so the ellipsis is returned even where it does not fit itself.
    const size_t mid = (lo + hi + 1) / 2;
    if (textWidth(face, text.substr(0, mid) + ellipsis) <= width) lo = mid;
    else hi = mid - 1;
  }
  return text.substr(0, lo) + ellipsis;
}

std::vector<std::u16string> guiWrapText(const std::u16string& text, int32_t width, TextFace* face) {
  if (!face) face = guiFont();
  std::vector<std::u16string> lines;
  size_t start = 0;
  // The <= allows a pass after a final line break, so empty text still gives one empty line.
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line;
    size_t i = start;
    while (i < end) {
      size_t word = text.find(u' ', i);
      if (word == std::u16string::npos || word > end) word = end;
      const std::u16string next = line.empty() ? text.substr(i, word - i) : line + u' ' + text.substr(i, word - i);
      // A word moves down only when the line already holds something; a single word wider than
      // width stays whole on its own line.
      if (!line.empty() && textWidth(face, next) > width) {
        lines.push_back(line);
        line = text.substr(i, word - i);
      } else {
        line = next;
      }
      i = word + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void guiDrawText(const std::u16string& text, const GuiRect& box, uint32_t colour, GuiAlign align,
                 const GuiRect& clip, TextFace* face) {
  if (!face) face = guiFont();
  if (!face || text.empty() || box.empty()) return;
  const TextBitmap bitmap = textRender(face, guiFitText(text, box.w, face));
  const TextMetrics m = textFaceMetrics(face);
  int32_t x = box.x;
  if (align == GuiAlign::kCentre) x = box.x + (box.w - bitmap.width) / 2;
  if (align == GuiAlign::kRight) x = box.right() - bitmap.width;
  // The baseline comes from the face, not the bitmap, so different strings line up. Box y 10,
  // height 30, line height 20 and ascent 15 give 10 + 5 + 15 = 30; a bitmap ascent of 11 then
  // starts at row 19.
  const int32_t baseline = box.y + (box.h - m.lineHeight) / 2 + m.ascent;
  const int32_t top = baseline - bitmap.ascent;
  const GuiRect area = clipToScreen({x, top, bitmap.width, bitmap.height}, guiIntersect(clip, box));
  for (int32_t y = area.y; y < area.bottom(); ++y) {
    uint32_t* line = row(y);
    const uint8_t* cov = bitmap.coverage.data() + static_cast<size_t>(y - top) * bitmap.width;
    for (int32_t px = area.x; px < area.right(); ++px)
      if (const uint32_t c = cov[px - x]) line[px] = guiBlend(line[px], colour, c);
  }
  guiMarkDirty(area);
}

void guiDrawIcon(const ResImage* image, const GuiRect& box, uint32_t opacity,
                 const GuiRect& clip) {
  if (!image || image->width <= 0 || image->height <= 0 || box.empty()) return;
  const int32_t size = std::min(box.w, box.h);
  const ResImage* shown = resRendition(image, size);
  if (!shown) shown = image;
  // Fit keeping the aspect; a rendition already has the size, a foreign image scales.
  int32_t w = size;
  int32_t h = size;
  // The longer side takes size and the other follows, at least 1: 48 by 24 at size 20 becomes 20
  // by 10.
  if (shown->width >= shown->height) h = std::max(1, size * shown->height / shown->width);
  else w = std::max(1, size * shown->width / shown->height);
  const GuiRect dst{box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
  const GuiRect area = clipToScreen(dst, clip);
  const bool exact = shown->width == w && shown->height == h;
  for (int32_t y = area.y; y < area.bottom(); ++y) {
    uint32_t* line = row(y);
    for (int32_t x = area.x; x < area.right(); ++x) {
      uint32_t argb;
      if (exact) {
        argb = resToArgb(shown->pixels[(y - dst.y) * shown->width + (x - dst.x)]);
      } else {
        // Nearest pixel, read at the target pixel's centre: with 48 pixels shown in 20, the first
        // column reads 0.5 * 48 / 20 = 1.2, so column 1.
        const double fx = (x - dst.x + 0.5) * shown->width / w;
        const double fy = (y - dst.y + 0.5) * shown->height / h;
        const int32_t sx = std::min(shown->width - 1, static_cast<int32_t>(fx));
        const int32_t sy = std::min(shown->height - 1, static_cast<int32_t>(fy));
        argb = resToArgb(shown->pixels[sy * shown->width + sx]);
      }
      line[x] = guiBlend(line[x], argb, opacity);
    }
  }
  guiMarkDirty(area);
}

void guiDrawPixels(const uint32_t* pixels, int32_t width, int32_t height, const GuiRect& dst,
                   const GuiRect& clip) {
  if (!pixels || width <= 0 || height <= 0 || dst.empty()) return;
  const GuiRect area = clipToScreen(dst, clip);
  // Source pixels per target pixel. From 100 to 50 wide sx is 2, so the first centre lands at 1.0,
  // which sampleArgb mixes from columns 0 and 1.
  const double sx = static_cast<double>(width) / dst.w;
  const double sy = static_cast<double>(height) / dst.h;
  for (int32_t y = area.y; y < area.bottom(); ++y) {
    uint32_t* line = row(y);
    for (int32_t x = area.x; x < area.right(); ++x)
      line[x] = sampleArgb(pixels, width, height, (x - dst.x + 0.5) * sx, (y - dst.y + 0.5) * sy) |
                0xFF000000u;
  }
  guiMarkDirty(area);
}

void guiSaveScreen(const GuiRect& r, std::vector<uint32_t>* out) {
  const GuiRect c = guiIntersect(r, guiScreenRect());
  // The copy has r's full size even when part of r is off the screen; those words stay 0. With x
  // -10 and width 40, each row's 30 visible words start at offset 10.
  out->assign(static_cast<size_t>(std::max(0, r.w)) * static_cast<size_t>(std::max(0, r.h)), 0);
  for (int32_t y = c.y; y < c.bottom(); ++y)
    std::copy_n(row(y) + c.x, c.w, out->begin() + (y - r.y) * r.w + (c.x - r.x));
}

void guiRestoreScreen(const GuiRect& r, const std::vector<uint32_t>& saved) {
  // A copy of another size, such as one never taken, is ignored: its rows would be read at wrong
  // offsets or past the end.
  if (saved.size() != static_cast<size_t>(std::max(0, r.w)) * static_cast<size_t>(std::max(0, r.h)))
    return;
  const GuiRect c = guiIntersect(r, guiScreenRect());
  for (int32_t y = c.y; y < c.bottom(); ++y)
    std::copy_n(saved.begin() + (y - r.y) * r.w + (c.x - r.x), c.w, row(y) + c.x);
  guiMarkDirty(c);
}
