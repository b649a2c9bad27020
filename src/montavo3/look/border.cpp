// The border ring: a band around the shape's rim, stamped with the round border
// brush, filled with a colour or an image, with the layer picture set inside it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "look/look.h"
#include "look/new_picture.h"
#include "montavo3.h"
#include "operator_log.h"
#include "pixels/blocks.h"

namespace {

// Ring and mask values of 10 and less are the faint fringe that scaling leaves
// around a shape; they count as outside.
constexpr uint8_t kFaint = 10;

bool isFaint(uint8_t value) { return value <= kFaint; }

// A scaled brush pixel stamps when the disc covers at least half of it: the disc's
// outline then stays round at every size, and a brush of 3 x 3 still keeps its
// middle row and column (which a rule of 255 alone loses to the area average).
constexpr uint8_t kHalfCovered = 128;
bool stamps(uint8_t brushValue) { return brushValue >= kHalfCovered; }

// Borders so wide that the bordered picture could not be a host picture.
constexpr uint32_t kWidestBorder = 16383;

bool isRimPixel(MaskView shape, int32_t x, int32_t y) {
  if (x == 0 || y == 0 || x == shape.width - 1 || y == shape.height - 1) return true;
  const uint8_t* above = shape.row(y - 1) + x;
  const uint8_t* here = shape.row(y) + x;
  const uint8_t* below = shape.row(y + 1) + x;
  return !above[-1] || !above[0] || !above[1] || !here[-1] || !here[1] || !below[-1] || !below[0] ||
         !below[1];
}

// Whether pixels x .. x + 7 of row y and all their neighbours are set, so that none
// of them is a rim pixel. Needs a row above and below, 1 <= x and x + 9 <= width.
// When the rows above and below are the same as row y, row y alone tells.
bool eightInside(MaskView shape, int32_t x, int32_t y, bool rowsAlike) {
  for (int32_t dy = rowsAlike ? 0 : -1; dy <= (rowsAlike ? 0 : 1); ++dy) {
    const uint8_t* row = shape.row(y + dy) + x;
    if (hasZeroByte(eightBytes(row - 1)) || hasZeroByte(eightBytes(row + 1))) return false;
  }
  return true;
}

// Whether row y has a row above and below, both the same as it.
bool rowsAlike(MaskView shape, int32_t y) {
  const auto width = static_cast<size_t>(shape.width);
  return y > 0 && y < shape.height - 1 && std::memcmp(shape.row(y - 1), shape.row(y), width) == 0 &&
         std::memcmp(shape.row(y + 1), shape.row(y), width) == 0;
}

// The first rim pixel of row y from x on, or the width: eight pixels at a time where
// they are all outside the shape or all deep inside it.
int32_t nextRimPixel(MaskView shape, int32_t x, int32_t y, bool alike) {
  const uint8_t* in = shape.row(y);
  const bool innerRow = y > 0 && y < shape.height - 1;
  while (x < shape.width) {
    const int32_t from = x;
    while (x + 8 <= shape.width && eightBytes(in + x) == 0) x += 8;
    if (innerRow && x >= 1)
      while (x + 9 <= shape.width && eightInside(shape, x, y, alike)) x += 8;
    if (x != from) continue;
    if (in[x] && isRimPixel(shape, x, y)) return x;
    ++x;
  }
  return shape.width;
}

// The end of the run of rim pixels of the row that starts at x.
int32_t rimRunEnd(MaskView shape, int32_t x, int32_t y) {
  const uint8_t* in = shape.row(y);
  while (x + 1 < shape.width && in[x + 1] && isRimPixel(shape, x + 1, y)) ++x;
  return x;
}

bool hasColourBorder(const Layer* layer) { return layer->borderType == 2; }

// The picture the ring is cut from: the layer's border image scaled, or for a colour
// border an unset picture that paintBorder fills.
Image* borderPicture(const Layer* layer, int32_t width, int32_t height) {
  if (hasColourBorder(layer)) return newUnclearedPicture(width, height, kImageYUVA, "border picture");
  Image* image = txGetOpImage(&layer->borderImageName, kImageYUVA, 4);
  if (!image) {
    MO3_ERROR("cannot read the layer's border image");
    return nullptr;
  }
  Image* fill = resampledPicture(image, width, height, "border picture");
  opFreeImage(image);
  return fill;
}

// Where row y of an outer picture, the shape centred in it at (left, top), crosses
// the shape: columns from .. to - 1 (none when the row misses it), with `at` the
// offset of column from in the shape's row, and in the picture's of the shape's size.
struct ShapeCrossing {
  int32_t from;
  int32_t to;
  ptrdiff_t at;
};

ShapeCrossing shapeCrossing(MaskView shape, int32_t outerWidth, int32_t left, int32_t top, int32_t y) {
  const int32_t sy = y - top;
  const int32_t from = std::clamp(left, 0, outerWidth);
  const int32_t to = std::clamp(left + shape.width, from, outerWidth);
  if (sy < 0 || sy >= shape.height || from == to) return {0, 0, 0};
  return {from, to, static_cast<ptrdiff_t>(sy) * shape.width + (from - left)};
}

// Beside and above the shape the outer shape is the ring.
void ringAlone(const uint8_t* band, uint8_t* outer, int32_t count) {
  inBlocks(0, count, [&](int32_t x) { outer[x] = band[x] ? 255 : 0; });
}

// Under the shape the ring is cleared, and the outer shape is set.
void ringUnderShape(const uint8_t* cover, uint8_t* band, uint8_t* outer, int32_t count) {
  inBlocksOrWhole(
      0, count,
      [&](int32_t x) {
        if (!blockFrom(cover + x, 1)) return false;
        std::memset(band + x, 0, kBlock);
        std::memset(outer + x, 255, kBlock);
        return true;
      },
      [&](int32_t x) {
        const uint8_t ringHere = cover[x] ? 0 : band[x];
        band[x] = ringHere;
        outer[x] = (cover[x] | ringHere) ? 255 : 0;
      });
}

// The value's word, transparent when the mask value over it is faint. Only values,
// no loads, are chosen between below, which keeps the loops vector code.
uint32_t unlessFaint(uint32_t word, uint8_t value) { return isFaint(value) ? withAlpha(word, 0) : word; }

// kOwnFill: the ring shows the border picture's own pixels, else the colour.
template <bool kOwnFill>
void paintRing(const uint8_t* band, uint32_t* out, uint32_t colour, int32_t count) {
  inBlocks(0, count, [&](int32_t x) { out[x] = unlessFaint(kOwnFill ? out[x] : colour, band[x]); });
}

// Under shape pixels that are all more than faint the border is the picture.
template <bool kOwnFill>
void paintUnderShape(const uint32_t* picture, const uint8_t* cover, const uint8_t* band, uint32_t* out,
                     uint32_t colour, int32_t count) {
  inBlocksOrWhole(
      0, count,
      [&](int32_t x) {
        if (!blockFrom(cover + x, kFaint + 1)) return false;
        std::memcpy(out + x, picture + x, kBlock * sizeof *out);
        return true;
      },
      [&](int32_t x) {
        const uint32_t shown = unlessFaint(picture[x], cover[x]);
        const uint32_t ring = unlessFaint(kOwnFill ? out[x] : colour, band[x]);
        out[x] = cover[x] ? shown : ring;
      });
}

template <bool kOwnFill>
void paintRows(YuvaView picture, MaskView shape, MaskView ring, uint32_t colour, YuvaView border,
               RowRange borderRows) {
  const int32_t left = centredOffset(border.width, shape.width);
  const int32_t top = centredOffset(border.height, shape.height);
  for (int32_t y = borderRows.begin; y < borderRows.end; ++y) {
    const uint8_t* band = ring.row(y);
    uint32_t* out = border.row(y);
    const ShapeCrossing c = shapeCrossing(shape, border.width, left, top, y);
    paintRing<kOwnFill>(band, out, colour, c.from);
    paintUnderShape<kOwnFill>(picture.pixels + c.at, shape.pixels + c.at, band + c.from, out + c.from, colour,
                              c.to - c.from);
    paintRing<kOwnFill>(band + c.to, out + c.to, colour, border.width - c.to);
  }
}

}  // namespace

int32_t brushSpans(MaskView brush, BrushSpan* spans) {
  int32_t count = 0;
  for (int32_t y = 0; y < brush.height; ++y) {
    const uint8_t* in = brush.row(y);
    for (int32_t x = 0; x < brush.width; ++x) {
      if (!stamps(in[x])) continue;
      const int32_t first = x;
      while (x + 1 < brush.width && stamps(in[x + 1])) ++x;
      if (spans) spans[count] = {y, first, x};
      ++count;
    }
  }
  return count;
}

void stampRim(MaskView shape, const BrushSpan* spans, int32_t spanCount, MaskView ring, RowRange shapeRows) {
  for (int32_t y = shapeRows.begin; y < shapeRows.end; ++y) {
    const bool alike = rowsAlike(shape, y);
    for (int32_t x = nextRimPixel(shape, 0, y, alike); x < shape.width;) {
      // The brush stamped at each pixel of a run of rim pixels: the shifted copies of
      // one span join into a single span from the first copy's start to the last's end.
      const int32_t last = rimRunEnd(shape, x, y);
      for (int32_t i = 0; i < spanCount; ++i) {
        const BrushSpan& span = spans[i];
        std::memset(ring.row(y + span.row) + x + span.first, 255,
                    static_cast<size_t>(last - x + span.last - span.first + 1));
      }
      x = nextRimPixel(shape, last + 1, y, alike);
    }
  }
}

void splitRingAndShape(MaskView shape, MaskView ring, MaskView outerShape, RowRange ringRows) {
  const int32_t left = centredOffset(ring.width, shape.width);
  const int32_t top = centredOffset(ring.height, shape.height);
  for (int32_t y = ringRows.begin; y < ringRows.end; ++y) {
    uint8_t* band = ring.row(y);
    uint8_t* outer = outerShape.row(y);
    const ShapeCrossing c = shapeCrossing(shape, ring.width, left, top, y);
    ringAlone(band, outer, c.from);
    ringUnderShape(shape.pixels + c.at, band + c.from, outer + c.from, c.to - c.from);
    ringAlone(band + c.to, outer + c.to, ring.width - c.to);
  }
}

void paintBorder(YuvaView picture, MaskView shape, MaskView ring, std::optional<uint32_t> colour, YuvaView border,
                 RowRange borderRows) {
  if (colour)
    paintRows<false>(picture, shape, ring, *colour, border, borderRows);
  else
    paintRows<true>(picture, shape, ring, 0, border, borderRows);
}

int32_t borderThickness(int32_t width, int32_t height, int32_t borderWidth) {
  // Unsigned: a negative percentage reads as a huge one and is refused as too wide.
  const uint32_t across = static_cast<uint32_t>(width) * static_cast<uint32_t>(borderWidth) / 100u;
  const uint32_t down = static_cast<uint32_t>(height) * static_cast<uint32_t>(borderWidth) / 100u;
  const uint32_t b = std::min(across - across % 2, down - down % 2);
  return b > kWidestBorder ? -1 : static_cast<int32_t>(b);
}

Image* stampedRing(const Image* borderBrush, const Image* mask, int32_t b) {
  if (!borderBrush) {
    MO3_ERROR("no border brush");
    return nullptr;
  }
  // 2b + 1 across, stamped from b up and left of each rim pixel: centred on the rim
  // pixel, the brush reaches b pixels out on every side.
  const int32_t brushSize = 2 * b + 1;
  Image* brush = resampledPicture(borderBrush, brushSize, brushSize, "border brush");
  Image* ring = brush ? newPicture(mask->width + 2 * b, mask->height + 2 * b, kImageMask, "border ring") : nullptr;
  if (!ring) {
    freePictures({brush});
    return nullptr;
  }
  const int32_t spanCount = brushSpans(maskView(brush), nullptr);
  std::unique_ptr<BrushSpan[]> spans(new (std::nothrow) BrushSpan[static_cast<size_t>(spanCount)]);
  if (!spans) {
    MO3_ERROR("no memory for the border brush's %d spans", spanCount);
    freePictures({brush, ring});
    return nullptr;
  }
  brushSpans(maskView(brush), spans.get());
  opFreeImage(brush);
  const MaskView shape = maskView(mask);
  stampRim(shape, spans.get(), spanCount, maskView(ring), allRows(shape));
  return ring;
}

BorderedPicture addBorder(Image* picture, Image* mask, const Layer* layer,
                          const Image* borderBrush) {
  const int32_t b = borderThickness(picture->width, picture->height, layer->borderWidth);
  if (b == 0) return {picture, mask, nullptr, 0};
  if (b < 0) {
    MO3_ERROR("border of %d%% is too wide for a %d x %d picture", layer->borderWidth, picture->width,
              picture->height);
    return {};
  }
  Image* ring = stampedRing(borderBrush, mask, b);
  Image* outer = ring ? newUnclearedPicture(ring->width, ring->height, kImageMask, "bordered shape") : nullptr;
  Image* border = outer ? borderPicture(layer, ring->width, ring->height) : nullptr;
  if (!border) {
    freePictures({ring, outer});
    return {};
  }
  const MaskView shape = maskView(mask);
  splitRingAndShape(shape, maskView(ring), maskView(outer), allRows(maskView(ring)));
  const std::optional<uint32_t> colour =
      hasColourBorder(layer) ? std::optional<uint32_t>(layer->borderColour) : std::nullopt;
  paintBorder(yuvaView(picture), shape, maskView(ring), colour, yuvaView(border), allRows(yuvaView(border)));
  opFreeImage(picture);
  opFreeImage(mask);
  return {border, outer, ring, b};
}
