// A layer's look once its picture is cut and scaled: shape mask, border ring, soft
// edge and shadow, in the order the compositor runs them.
//
// - Operations take host pictures and return new ones. An input they consume (named
//   in each comment) is freed only when they succeed; after a failure every input is
//   still the caller's, the error is logged, and the caller drops the layer.
// - Kernels are the pixel loops beneath them: free functions over plain views
//   (pixels/picture_view.h) and a row range that allocate, log and keep nothing.
// - 8-bit pictures are masks, 0 outside and 255 inside. All pixel arithmetic is
//   integer.
#pragma once

#include <cstdint>
#include <optional>

#include "composition.h"
#include "host/op.h"
#include "pixels/picture_view.h"

// ---------------------------------------------------------------------------
// Shape mask (look/shape_mask.cpp)

// mask := the picture's alpha.
void alphaToMask(YuvaView picture, MaskView mask, RowRange rows);
// mask := the picture's alpha where the mask image lets it through (240 and up), else 0.
void keepWhereMaskShows(YuvaView picture, MaskView mask, RowRange rows);

// Where the picture P may be seen, of P's size: P's alpha, cut by the layer's mask
// image when maskOn is set. Null when the mask image cannot be read, or no memory.
Image* shapeMask(const Image* picture, const Layer* layer);

// ---------------------------------------------------------------------------
// Border (look/border.cpp)

// A run of stamping brush pixels (128 and up: at least half covered) in one brush
// row: columns first .. last.
struct BrushSpan {
  int32_t row;
  int32_t first;
  int32_t last;
};

// The brush's stamping runs, row by row, written to spans unless it is null; their number.
int32_t brushSpans(MaskView brush, BrushSpan* spans);
// Stamps the brush (as its spans) into the ring with its top-left corner at each rim
// pixel of the shape: a non-zero pixel with a zero or missing neighbour. Stamped
// pixels become 255. For a brush of 2b + 1 and a ring 2b larger than the shape, with
// the shape centred in it, each stamp is centred on its rim pixel.
void stampRim(MaskView shape, const BrushSpan* spans, int32_t spanCount, MaskView ring, RowRange shapeRows);
// With the shape centred in the ring: the ring is cleared under the shape, and the
// outer shape becomes 255 wherever the shape or the ring is non-zero, else 0.
void splitRingAndShape(MaskView shape, MaskView ring, MaskView outerShape, RowRange ringRows);
// The border picture shows the fill on the ring (above 10), transparent off it; under
// the centred shape it takes the picture's pixels (picture and shape are of one size),
// transparent where the shape is 10 or less. The fill is the colour, or without one
// the border picture's own pixels (a border image scaled into it).
void paintBorder(YuvaView picture, MaskView shape, MaskView ring, std::optional<uint32_t> colour, YuvaView border,
                 RowRange borderRows);

// The ring of width b around the shape M, before it is cleared under the shape: the
// border brush (the render's) scaled to 2b + 1 and stamped centred on every rim pixel,
// so the band reaches b pixels out on every side, rounded. M's size + 2b; null when
// the brush is missing or no memory (logged).
Image* stampedRing(const Image* borderBrush, const Image* mask, int32_t b);

// Border width b in output pixels for a W' x H' picture: the percentage of each side,
// lowered to even, the smaller of the two; -1 when too wide for a host picture.
int32_t borderThickness(int32_t width, int32_t height, int32_t borderWidth);

struct BorderedPicture {
  Image* picture;  // W' + 2b by H' + 2b, the border ring around the layer picture
  Image* shape;    // where the bordered picture may be seen
  Image* ring;     // the ring alone, for the shadow; null when b is 0
  int32_t width;   // b
};

// Draws the layer's border ring (colour or image) around P, shaped by M and rounded
// by borderBrush (the render's, made from its image table). Consumes P and M. With
// b = 0 they come back as they are and ring is null. A null picture means failure
// (brush missing, border image unreadable, no memory).
BorderedPicture addBorder(Image* picture, Image* mask, const Layer* layer,
                          const Image* borderBrush);

// ---------------------------------------------------------------------------
// Soft edge (look/soft_edge.cpp)

// Copies the source mask into the target with its top-left corner at (left, top), the
// source lying wholly inside; the target is 0 around it.
void placeMask(MaskView source, MaskView target, int32_t left, int32_t top, RowRange targetRows);

// The layer's softEdge for a picture of width x height: at most min / 2 - 2, and 0
// (no soft edge) below 1.
int32_t softEdgeLimit(const Layer* layer, int32_t width, int32_t height);

// The mask to apply and, in *shrunkMask, the mask the shadow follows. With s > 0 the
// mask is shrunk by s on every side (*shrunkMask) and blurred back to full size with
// radius s, so the rim ramps from 0 over about 2s pixels; the result is new and the
// caller frees the old mask. With s = 0, or when the working pictures cannot be had
// (logged), the mask itself comes back and *shrunkMask is a copy of it. A null
// *shrunkMask means even that copy failed: the layer is dropped.
Image* softenMask(Image* mask, int32_t softEdge, Image** shrunkMask);

// ---------------------------------------------------------------------------
// Box blur (look/box_blur.cpp), shared by the soft edge and the shadow

// Row pass: each row average is the sum of the 2r + 1 samples around it, edge samples
// repeated, divided by 2r + 1. rowAverages holds width x height entries.
void boxBlurRows(MaskView source, uint8_t* rowAverages, int32_t radius, RowRange rows);
// Column pass over the row averages, written back into the plane. columnSums is
// scratch of width entries; any row range gives the rows of a whole-picture pass.
void boxBlurColumns(const uint8_t* rowAverages, MaskView target, int32_t radius, uint32_t* columnSums,
                    RowRange rows);

// Blurs bytes 0 .. channels - 1 of every pixel in place (an 8-bit picture has one),
// rows first, then columns; the cost does not depend on the radius. 0, or -1 when the
// working buffers cannot be had (logged; the picture is untouched).
int32_t boxBlur(Image* picture, int32_t channels, int32_t radius);

// ---------------------------------------------------------------------------
// Mask application (look/apply_mask.cpp)

// result := the picture centred in it, alpha the smaller of its own and the mask's;
// transparent black where the picture does not reach.
void maskPicture(YuvaView picture, MaskView mask, YuvaView result, RowRange resultRows);

// A new picture of M's size, transparent black where P, centred in it, does not
// reach; consumes P. Null when no memory.
Image* applyMask(Image* picture, const Image* mask);

// ---------------------------------------------------------------------------
// Shadow (look/shadow.cpp)

// target := source x strength / 255 (same size).
void scaleByStrength(MaskView source, MaskView target, int32_t strength, RowRange rows);
// Where the shape, centred in the target, is non-zero: target := strength x luma / 255
// of the picture centred in the target.
void lumaWhereShape(YuvaView picture, MaskView shape, MaskView target, int32_t strength, RowRange rows);
// Pixels of strength above 40 take the colour, alpha scaled by the strength; the
// others are clear.
void colourWhereStrong(MaskView strengths, uint32_t colour, uint32_t clear, YuvaView shadow, RowRange rows);
// The canvas holds the shadow at (margin, margin), margin all round: the shadow's
// pixels with non-zero alpha, clear (alpha 0) everywhere else.
void spreadShadow(YuvaView shadow, YuvaView canvas, int32_t margin, uint32_t clear, RowRange canvasRows);
// The same canvas's alpha alone; returns the bits of its Y, U and V that differ from
// the clear colour's somewhere (0 when every pixel is the clear colour with an alpha).
uint32_t spreadAlpha(YuvaView shadow, MaskView alpha, int32_t margin, uint32_t clear, RowRange canvasRows);
// canvas := the clear colour with the alphas.
void clearWithAlpha(MaskView alpha, uint32_t clear, YuvaView canvas, RowRange rows);

// Strength k of the shadow: the layer's opacity when the shadow follows it, else 255.
int32_t shadowStrength(const Layer* layer, int32_t opacity);

// The 8-bit strength mask S for strength k from the masked picture, the border ring
// (null when none) and the shrunk mask: the shrunk mask, or with a screen blend the
// picture's luma (over the ring when there is one). Null when no memory.
Image* shadowMask(const Layer* layer, const Image* maskedPicture, const Image* ring, const Image* shrunkMask,
                  int32_t strength);

struct ShadowOffset {
  int32_t x;
  int32_t y;
};

// Where the shadow lies relative to the layer in output pixels, for the scale
// divisors sx and sy: 4 x shadowDistance frame pixels in the shadowDirection.
ShadowOffset shadowOffset(const Layer* layer, double sx, double sy);

// A type-1 picture of S's size: the colour, alpha scaled by S, where S is above 40;
// transparent black elsewhere. Null when no memory.
Image* colouriseShadow(const Image* strengths, uint32_t colour);

// The shadow's blur radius: the layer stores it in a 32-bit word of which the low
// 16 bits count.
inline int32_t shadowBlurRadius(const Layer* layer) { return static_cast<int16_t>(layer->shadowBlur); }

// The shadow Q, 2r larger on every side and its alpha blurred with radius r; consumes
// Q. With r <= 0, or when the working pictures cannot be had (logged), Q itself comes
// back. Never null.
Image* blurShadow(Image* shadow, int32_t radius, uint32_t colour);
