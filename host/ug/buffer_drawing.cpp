// Drawing into the operator's 16-bit buffers, whose pixels are 5-6-5 RGB on this
// host's default monitor, in the colour set last with ugSetColorRGB.
#include <algorithm>

#include "gui/draw.h"
#include "gui/gui_state.h"
#include "gui/theme.h"
#include "host/ug.h"
#include "text/text.h"

namespace {

// ugBoxTextBuffer and ugBoxText centre the text when this flag bit is set.
constexpr uint32_t kTextCentred = 0x40;

// Each channel must be 0..255, or it spills into its neighbour. The low bits are dropped: 255,
// 128, 0 gives 31, 32, 0, packed as 0xFC00.
uint16_t to565(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// A 5-6-5 pixel widened to 8 bits per channel, the top bits repeated below.
void from565(uint16_t p, uint32_t* r, uint32_t* g, uint32_t* b) {
  *r = (p >> 11) & 0x1F;
  *g = (p >> 5) & 0x3F;
  *b = p & 0x1F;
  *r = *r << 3 | *r >> 2;
  *g = *g << 2 | *g >> 4;
  *b = *b << 3 | *b >> 2;
}

bool validBuffer(const uint16_t* buffer, int32_t w, int32_t h) { return buffer && w > 0 && h > 0; }

}  // namespace

// The colour is shared state and stays in force for fills and text until the next call. Red is the
// top byte; the lowest byte is not used by either.
void ugSetColorRGB(uint32_t rgba) { guiState().bufferColour = rgba; }

int32_t ugRectFillBuffer(uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                         int32_t y, int32_t width, int32_t height, int32_t) {
  if (!validBuffer(buffer, bufferWidth, bufferHeight)) return -1;
  const uint32_t c = guiState().bufferColour;
  const uint16_t p = to565(c >> 24, (c >> 16) & 0xFF, (c >> 8) & 0xFF);
  // Clipping keeps the writes inside the buffer: x -10 with width 30 fills columns 0 to 19. A
  // rectangle wholly outside draws nothing and still returns 0.
  const GuiRect area = guiIntersect({x, y, width, height}, {0, 0, bufferWidth, bufferHeight});
  for (int32_t py = area.y; py < area.bottom(); ++py)
    std::fill_n(buffer + static_cast<size_t>(py) * bufferWidth + area.x, area.w, p);
  return 0;
}

int32_t ugBoxTextBuffer(uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                        int32_t y, int32_t width, int32_t height, const XChar* text,
                        uint32_t flags) {
  if (!validBuffer(buffer, bufferWidth, bufferHeight) || !text) return -1;
  TextFace* face = guiFont();
  const TextBitmap bitmap = textRender(face, guiFitText(text, width, face));
  const TextMetrics m = textFaceMetrics(face);
  const int32_t left = flags & kTextCentred ? x + (width - bitmap.width) / 2 : x;
  // Centres the font's line, not the bitmap, so that texts with and without tall letters share a
  // baseline. With height 20, line height 16, ascent 12 and bitmap ascent 9, the bitmap starts at
  // y + 2 + 12 - 9, which is y + 5.
  const int32_t top = y + (height - m.lineHeight) / 2 + m.ascent - bitmap.ascent;
  // Cut to the box and then to the buffer, since both the coverage and the pixel index below rely
  // on this area being inside them.
  const GuiRect area = guiIntersect(guiIntersect({left, top, bitmap.width, bitmap.height}, {x, y, width, height}),
                                    {0, 0, bufferWidth, bufferHeight});
  const uint32_t c = guiState().bufferColour;
  const uint32_t cr = c >> 24, cg = (c >> 16) & 0xFF, cb = (c >> 8) & 0xFF;
  for (int32_t py = area.y; py < area.bottom(); ++py) {
    for (int32_t px = area.x; px < area.right(); ++px) {
      // Coverage is addressed from the unclipped left and top, so text cut at an edge loses its
      // outer part instead of shifting.
      const uint32_t a = bitmap.coverage[static_cast<size_t>(py - top) * bitmap.width + (px - left)];
      if (!a) continue;
      uint16_t& p = buffer[static_cast<size_t>(py) * bufferWidth + px];
      uint32_t r, g, b;
      from565(p, &r, &g, &b);
      // Coverage 255 replaces the pixel and lower values mix: red 255 over 0 at coverage 128 gives
      // 128. The weights add up to 255, so no channel exceeds 255.
      p = to565((cr * a + r * (255 - a)) / 255, (cg * a + g * (255 - a)) / 255, (cb * a + b * (255 - a)) / 255);
    }
  }
  return 0;
}
