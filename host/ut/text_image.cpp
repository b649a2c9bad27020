// Text pictures: the request's text shaped in its font, rasterised into a coverage
// mask, given a soft drop shadow and painted in the style's colours.
//
// Besides the picture, the request gets back: result[0] the number of lines,
// result[1] the first baseline's row, result[2] the rows from one baseline to the
// next; box the text's left, top, right and bottom pixel, without the shadow's room.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/ut.h"
#include "ut/coverage_blur.h"
#include "ut/glyph_coverage.h"
#include "ut/text_cache.h"
#include "ut/title_paint.h"

namespace {

// Pixels per em for one unit of size. The operator draws fixed captions as if the
// frame were 4096 pixels wide and scales them down; at the default size 350 a line
// (1.16 em in DejaVu Sans) then stands 116 x 1920 / 4096 = 54 rows on a 1920 x 1080
// frame, a twentieth of its height.
constexpr double kEmPerSize = 2.0 / 7.0;

// Everything scales with the em, so that a picture's size is proportional to the
// text size (the operator fits captions to a width by measuring one size).
struct TitleGeometry {
  double em;
  int32_t shadowOffset;  // right and down
  int32_t blurRadius;    // of each of the blur's box passes
  int32_t margin;        // room around the text box on every side, for the shadow and overhangs
};

TitleGeometry geometryFor(int32_t size) {
  TitleGeometry g{};
  g.em = size * kEmPerSize;
  g.shadowOffset = std::max(1, static_cast<int32_t>(std::lround(g.em * 0.06)));
  g.blurRadius = std::max(1, static_cast<int32_t>(std::lround(g.em * 0.04)));
  // Three box passes reach three radii beyond the offset glyph.
  g.margin = std::max(static_cast<int32_t>(std::ceil(g.em * 0.2)), g.shadowOffset + 3 * g.blurRadius);
  return g;
}

struct Coverage {
  std::vector<uint8_t> bytes;
  PixelView view;
};

Coverage blankCoverage(int32_t width, int32_t height) {
  Coverage c{std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height)), {}};
  c.view = {c.bytes.data(), width, height, width};
  return c;
}

void reportLayout(const TextLayout& layout, const TitleGeometry& g, UtTextRequest* request) {
  request->result[0] = static_cast<uint32_t>(layout.lines);
  request->result[1] = static_cast<uint32_t>(std::lround(g.margin + layout.ascent));
  request->result[2] = static_cast<uint32_t>(std::lround(layout.lineAdvance));
  request->box[0] = static_cast<int16_t>(g.margin);
  request->box[1] = static_cast<int16_t>(g.margin);
  request->box[2] = static_cast<int16_t>(g.margin + std::ceil(layout.width) - 1);
  request->box[3] = static_cast<int16_t>(g.margin + std::ceil(layout.height) - 1);
}

// The coverage masks of face and shadow, painted into the picture in the style's colours.
void paintTitle(TextFace* font, const TitleGeometry& g, const TextLayout& layout,
                const TitleColours& colours, Image* picture) {
  const int32_t w = picture->width;
  const int32_t h = picture->height;
  Coverage face = blankCoverage(w, h);
  Coverage shadow = blankCoverage(w, h);
  drawGlyphCoverage(font, g.em, layout, g.margin, g.margin, face.view);
  if ((colours.shadow & 0xFFu) != 0) {
    const double at = g.margin + g.shadowOffset;
    drawGlyphCoverage(font, g.em, layout, at, at, shadow.view);
    Coverage scratch = blankCoverage(w, h);
    softenCoverage(shadow.view, scratch.view, g.blurRadius);
  }
  paintTitleRows(face.view, shadow.view, colours, viewOf(picture), 0, h);
}

bool drawable(const UtTextRequest* request) {
  return request && request->size == sizeof(UtTextRequest) && request->text && request->text[0] &&
         request->textSize > 0;
}

Image* drawTitle(UtTextRequest* request) {
  const TitleGeometry g = geometryFor(request->textSize);
  // A single em beyond the largest picture: nothing could hold the text.
  if (g.em > INT16_MAX) return nullptr;
  TextFace* font = titleFontFor(request->font ? std::u16string(request->font) : std::u16string());
  if (!font) return nullptr;
  const TextLayout layout = layoutText(font, std::u16string(request->text), g.em);
  const double width = std::ceil(layout.width) + 2.0 * g.margin;
  const double height = std::ceil(layout.height) + 2.0 * g.margin;
  if (width > INT16_MAX || height > INT16_MAX) return nullptr;
  Image* picture = opAllocImage(static_cast<int32_t>(width), static_cast<int32_t>(height), kImageYUVA, 0);
  if (!picture) return nullptr;
  try {
    paintTitle(font, g, layout, titleColoursOf(request->style), picture);
  } catch (...) {
    opFreeImage(picture);
    throw;
  }
  reportLayout(layout, g, request);
  return picture;
}

}  // namespace

Image* utTextImageStyle(UtTextRequest* request) {
  // Nothing may throw out of a host call; running out of memory gives no picture.
  try {
    // A request the cache could answer is checked first, so that a malformed one
    // fails whatever was drawn before.
    if (!drawable(request)) return nullptr;
    if (Image* cached = cachedTitle(request)) return cached;
    Image* picture = drawTitle(request);
    if (picture) rememberTitle(*request, picture);
    return picture;
  } catch (...) {
    return nullptr;
  }
}
