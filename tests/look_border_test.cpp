// A layer's shape: the shape mask with and without a mask image, the border ring
// stamped with the brush, and the mask applied to the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/session.h"
#include "host/gx.h"
#include "host/res.h"
#include "host/ug.h"
#include "lifecycle/host_facts.h"
#include "look/look.h"
#include "support/disc_brush.h"
#include "support/test_home.h"
#include "tx/media_name.h"

namespace {

using Plane = std::vector<uint8_t>;

Image* maskOf(int w, int h, const Plane& values) {
  Image* mask = opAllocImage(w, h, kImageMask, 0);
  std::memcpy(mask->data, values.data(), values.size());
  return mask;
}

Image* filled(int w, int h, uint32_t colour) {
  Image* picture = opAllocImage(w, h, kImageYUVA, 0);
  gxSetImage(picture, colour, 0);
  return picture;
}

uint8_t maskAt(const Image* mask, int x, int y) { return static_cast<const uint8_t*>(mask->data)[y * mask->width + x]; }
uint32_t& wordAt(const Image* picture, int x, int y) { return static_cast<uint32_t*>(picture->data)[y * picture->width + x]; }

Plane maskRow(const Image* mask, int y) {
  const auto* row = static_cast<const uint8_t*>(mask->data) + y * mask->width;
  return Plane(row, row + mask->width);
}

Plane maskColumn(const Image* mask, int x) {
  Plane out;
  for (int y = 0; y < mask->height; ++y) out.push_back(maskAt(mask, x, y));
  return out;
}


TxName mediaName(const std::string& path) {
  TxName name{};
  hostMediaNameMake(name.bytes, path);
  return name;
}

// Every test starts from a fresh host and ends with as many live pictures as it began.
class LookShape : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    startImages = hostSession().liveImages;
    layer.borderOn = 1;
    layer.borderType = 2;
    layer.borderColour = blue;
  }
  void TearDown() override {
    if (testState.render.borderBrush) opFreeImage(testState.render.borderBrush);
    testState.render.borderBrush = nullptr;
    EXPECT_EQ(hostSession().liveImages, startImages);
  }

  int64_t startImages = 0;
  Layer layer{};
  const uint32_t red = ugRGB2YUV(0xC04020FF);
  const uint32_t blue = ugRGB2YUV(0x2040E0FF);

  // The render's brush, made from the operator's image table as a render makes it.
  void useTheBorderBrush() {
    ResImageTable* images = resLoadImages("montavo3");
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(makeBorderBrush(&testState, images), 0);
    resFreeImages(images);
  }
};

TEST_F(LookShape, WithoutAMaskImageTheShapeIsTheAlpha) {
  Image* picture = filled(3, 2, red);
  const uint8_t alphas[] = {0, 1, 10, 11, 200, 255};
  for (int i = 0; i < 6; ++i) wordAt(picture, i % 3, i / 3) = withAlpha(red, alphas[i]);
  layer.maskOn = 2;  // a flag counts only as 1
  Image* mask = shapeMask(picture, &layer);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->type, kImageMask);
  EXPECT_EQ(maskRow(mask, 0), (Plane{0, 1, 10}));
  EXPECT_EQ(maskRow(mask, 1), (Plane{11, 200, 255}));
  opFreeImage(mask);
  opFreeImage(picture);
}

TEST_F(LookShape, MaskImageHidesTheLayerBelow240) {
  // A grey 4 x 2 mask image of the picture's size, read from the media library.
  const Plane grey = {239, 240, 255, 0, 241, 239, 240, 128};
  writeHomeFile("/imagepool/shape.pgm", "P5\n4 2\n255\n" + std::string(grey.begin(), grey.end()));
  Image* picture = filled(4, 2, red);
  wordAt(picture, 1, 0) = withAlpha(red, 90);
  wordAt(picture, 0, 1) = withAlpha(red, 30);
  layer.maskOn = 1;
  layer.maskName = mediaName("/imagepool/shape.pgm");
  Image* mask = shapeMask(picture, &layer);
  ASSERT_NE(mask, nullptr);
  // 240 and up let the picture's alpha through, anything darker hides it.
  EXPECT_EQ(maskRow(mask, 0), (Plane{0, 90, 255, 0}));
  EXPECT_EQ(maskRow(mask, 1), (Plane{30, 0, 255, 0}));
  opFreeImage(mask);
  opFreeImage(picture);
}

TEST_F(LookShape, UnreadableMaskImageFailsWithOneError) {
  writeHomeFile("/imagepool/broken.png", "not a picture");
  Image* picture = filled(4, 2, red);
  layer.maskOn = 1;
  for (const char* path : {"/imagepool/missing.png", "/imagepool/broken.png"}) {
    layer.maskName = mediaName(path);
    const int errors = hostSession().errorsLogged;
    EXPECT_EQ(shapeMask(picture, &layer), nullptr) << path;
    EXPECT_EQ(hostSession().errorsLogged, errors + 1) << path;
  }
  opFreeImage(picture);
}

TEST_F(LookShape, BorderWidthIsTheEvenPercentOfTheSmallerSide) {
  const int cases[][4] = {
      // width, height, borderWidth, b
      {100, 60, 5, 2},  {101, 60, 5, 2},      {100, 60, 1, 0},        {100, 60, 0, 0},
      {640, 360, 5, 18}, {1920, 1080, 10, 108}, {100, 60, -5, -1 /* too wide */},
  };
  for (const auto& c : cases) EXPECT_EQ(borderThickness(c[0], c[1], c[2]), c[3]) << c[0] << "x" << c[1] << " " << c[2] << "%";
}

// The stamping as the rule reads: the whole brush of d x d (d = 2b + 1) at every rim
// pixel, its pixels of 128 and more (at least half covered) setting a ring 2b larger
// than the shape.
Plane referenceRing(const Plane& shape, int w, int h, const Plane& brush, int d) {
  const auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h ? shape[y * w + x] : 0; };
  const int rw = w + d - 1;
  Plane ring(rw * (h + d - 1), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool rim = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) rim = rim || ((dx || dy) && !at(x + dx, y + dy));
      if (!at(x, y) || !rim) continue;
      for (int by = 0; by < d; ++by)
        for (int bx = 0; bx < d; ++bx)
          if (brush[by * d + bx] >= 128) ring[(y + by) * rw + x + bx] = 255;
    }
  return ring;
}

TEST_F(LookShape, RimStampingMatchesThePlainStampExactly) {
  std::mt19937 random(5);
  const int d = 7;
  // A disc, a hollow square (two runs in its middle rows) and scattered values.
  Image* disc = discBrush(d);
  Plane discBytes(static_cast<uint8_t*>(disc->data), static_cast<uint8_t*>(disc->data) + d * d);
  opFreeImage(disc);
  Plane hollow(d * d, 255), scattered(d * d);
  for (int y = 1; y < d - 1; ++y)
    for (int x = 1; x < d - 1; ++x) hollow[y * d + x] = 0;
  for (uint8_t& v : scattered) v = random() % 3 ? 255 : static_cast<uint8_t>(random() % 255);
  scattered[3] = 128;  // the least value that stamps
  scattered[4] = 127;
  // Shapes with holes and islands: each pixel set with chance 1 - 1 / density (0:
  // always). The wide ones have long solid runs and few holes; in some, rows repeat
  // the row above in stretches, as the sides of a rectangle do.
  struct ShapeCase {
    int w, h, density;
    bool repeatRows;
  };
  const ShapeCase shapes[] = {{17, 11, 2, false}, {17, 11, 4, false}, {17, 11, 8, false}, {75, 23, 60, false},
                              {75, 23, 0, false}, {75, 23, 60, true},  {75, 23, 0, true}};
  for (const Plane& brush : {discBytes, hollow, scattered})
    for (const auto& [w, h, density, repeatRows] : shapes) {
      Plane shape(w * h);
      for (int y = 0; y < h; ++y) {
        const bool repeat = repeatRows && y > 0 && random() % 4;
        for (int x = 0; x < w; ++x) {
          const bool set = density == 0 || random() % density;
          shape[y * w + x] = repeat ? shape[(y - 1) * w + x] : set ? static_cast<uint8_t>(1 + random() % 255) : 0;
        }
      }
      Plane brushCopy = brush, shapeCopy = shape, ring((w + d - 1) * (h + d - 1), 0);
      const MaskView brushView{brushCopy.data(), d, d};
      std::vector<BrushSpan> spans(static_cast<size_t>(brushSpans(brushView, nullptr)));
      brushSpans(brushView, spans.data());
      const MaskView shapeView{shapeCopy.data(), w, h};
      const MaskView ringView{ring.data(), w + d - 1, h + d - 1};
      stampRim(shapeView, spans.data(), static_cast<int32_t>(spans.size()), ringView, {0, 4});
      stampRim(shapeView, spans.data(), static_cast<int32_t>(spans.size()), ringView, {4, h});
      EXPECT_EQ(ring, referenceRing(shape, w, h, brush, d)) << "density " << density << (repeatRows ? " repeated" : "");
    }
}

TEST_F(LookShape, FivePercentBorderRingsA100By60PictureTo104By64) {
  useTheBorderBrush();
  Image* picture = filled(100, 60, red);
  Image* mask = shapeMask(picture, &layer);
  layer.borderWidth = 5;
  // addBorder frees picture and mask.
  const BorderedPicture bordered = addBorder(picture, mask, &layer, testState.render.borderBrush);
  ASSERT_NE(bordered.picture, nullptr);
  EXPECT_EQ(bordered.width, 2);
  for (const Image* p : {bordered.picture, bordered.shape, bordered.ring}) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 104);
    EXPECT_EQ(p->height, 64);
  }
  const Image* ring = bordered.ring;
  // The band is two pixels wide on all four sides; the shape's own pixels are cleared.
  Plane across(104, 0), down(64, 0);
  across[0] = across[1] = across[102] = across[103] = 255;
  down[0] = down[1] = down[62] = down[63] = 255;
  EXPECT_EQ(maskRow(ring, 30), across);
  EXPECT_EQ(maskColumn(ring, 50), down);
  // The disc rounds all four corners alike: the outermost corner pixel stays clear,
  // the pixels straight out from the shape's corner are set.
  for (const auto& [x, y, dx, dy] : {std::array{0, 0, 1, 1}, {103, 0, -1, 1}, {0, 63, 1, -1}, {103, 63, -1, -1}}) {
    EXPECT_EQ(maskAt(ring, x, y), 0) << x << "," << y;
    EXPECT_EQ(maskAt(ring, x + 2 * dx, y), 255) << x << "," << y;
    EXPECT_EQ(maskAt(ring, x, y + 2 * dy), 255) << x << "," << y;
  }

  // The outer shape is the ring and the picture; the border colour shows on the ring.
  const Image* shape = bordered.shape;
  for (int x = 0; x < 104; ++x) EXPECT_EQ(maskAt(shape, x, 30), 255) << x;
  EXPECT_EQ(maskAt(shape, 0, 0), 0);
  EXPECT_EQ(maskAt(shape, 2, 0), 255);
  const Image* out = bordered.picture;
  EXPECT_EQ(wordAt(out, 50, 30), red);
  EXPECT_EQ(wordAt(out, 2, 2), red);
  for (const int x : {0, 1, 102, 103}) EXPECT_EQ(wordAt(out, x, 30), blue) << x;
  for (const int y : {0, 1, 62, 63}) EXPECT_EQ(wordAt(out, 50, y), blue) << y;
  EXPECT_EQ(wordAt(out, 0, 0), withAlpha(blue, 0));
  for (Image* p : {bordered.picture, bordered.shape, bordered.ring}) opFreeImage(p);
}

// Shapes for the band test: a plain rectangle, a rotated one (as a rotated layer's
// alpha), and an ellipse with a notch cut into it (as a mask image leaves).
Plane bandShape(int kind, int w, int h) {
  Plane shape(w * h, 0);
  const double cx = w / 2.0, cy = h / 2.0, angle = 0.5236;  // 30 degrees
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double px = x + 0.5 - cx, py = y + 0.5 - cy;
      bool inside;
      if (kind == 0) {
        inside = true;
      } else if (kind == 1) {
        const double u = px * std::cos(angle) + py * std::sin(angle), v = -px * std::sin(angle) + py * std::cos(angle);
        inside = std::abs(u) < w * 0.35 && std::abs(v) < h * 0.25;
      } else {
        const bool notch = py < 0 && std::abs(px) < -py * 0.5;
        inside = px * px / (cx * cx) + py * py / (cy * cy) < 0.9 && !notch;
      }
      shape[y * w + x] = inside ? 255 : 0;
    }
  return shape;
}

TEST_F(LookShape, RingIsABandOfBPixelsOnEverySideOfAnyShape) {
  useTheBorderBrush();
  const char* names[] = {"rectangle", "rotated rectangle", "notched ellipse"};
  const int w = 64, h = 42;
  for (const int b : {1, 2, 3, 8, 20})
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(std::string(names[kind]) + ", b = " + std::to_string(b));
      const Plane shape = bandShape(kind, w, h);
      Image* mask = maskOf(w, h, shape);
      Image* ring = stampedRing(testState.render.borderBrush, mask, b);
      ASSERT_NE(ring, nullptr);
      ASSERT_EQ(ring->width, w + 2 * b);
      ASSERT_EQ(ring->height, h + 2 * b);
      // The shape's pixels in ring coordinates, those at its rim only: the nearest
      // shape pixel to any pixel outside lies on the rim.
      std::vector<std::pair<int, int>> rim;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          bool open = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = x + dx, ny = y + dy;
              open = open || nx < 0 || ny < 0 || nx >= w || ny >= h || !shape[ny * w + nx];
            }
          if (shape[y * w + x] && open) rim.emplace_back(x + b, y + b);
        }
      int misses = 0, strays = 0;
      for (int y = 0; y < ring->height; ++y)
        for (int x = 0; x < ring->width; ++x) {
          const int sx = x - b, sy = y - b;
          if (sx >= 0 && sy >= 0 && sx < w && sy < h && shape[sy * w + sx]) continue;
          double nearest = 1e9;
          for (const auto& [rx, ry] : rim) nearest = std::min(nearest, std::hypot(x - rx, y - ry));
          // Within b of the shape: always in the band; beyond b + 1: never, which
          // also keeps the corners round.
          if (nearest <= b && maskAt(ring, x, y) != 255) ++misses;
          if (nearest > b + 1 && maskAt(ring, x, y) != 0) ++strays;
        }
      EXPECT_EQ(misses, 0);
      EXPECT_EQ(strays, 0);
      opFreeImage(ring);
      opFreeImage(mask);
    }
}

TEST_F(LookShape, BorderShowsThroughHolesAndFaintPixelsTurnTransparent) {
  testState.render.borderBrush = discBrush(8);
  Image* picture = filled(20, 20, red);
  wordAt(picture, 10, 10) = withAlpha(red, 0);   // a hole
  wordAt(picture, 5, 5) = withAlpha(red, 10);    // faint: shown transparent
  wordAt(picture, 15, 5) = withAlpha(red, 11);   // kept
  Image* mask = shapeMask(picture, &layer);
  layer.borderWidth = 20;  // b = 4
  const BorderedPicture bordered = addBorder(picture, mask, &layer, testState.render.borderBrush);
  ASSERT_NE(bordered.picture, nullptr);
  ASSERT_EQ(bordered.width, 4);
  EXPECT_EQ(maskAt(bordered.ring, 14, 14), 255);  // the hole, at (4, 4) inside
  EXPECT_EQ(maskAt(bordered.shape, 14, 14), 255);
  EXPECT_EQ(wordAt(bordered.picture, 14, 14), blue);
  EXPECT_EQ(wordAt(bordered.picture, 9, 9), withAlpha(red, 0));
  EXPECT_EQ(wordAt(bordered.picture, 19, 9), withAlpha(red, 11));
  EXPECT_EQ(maskAt(bordered.ring, 9, 9), 0);
  for (Image* p : {bordered.picture, bordered.shape, bordered.ring}) opFreeImage(p);
}

TEST_F(LookShape, ScaledBrushAndBorderImageMakeAClosedRing) {
  testState.render.borderBrush = discBrush(64);
  writeHomeFile("/imagepool/frame.ppm", "P6\n3 3\n255\n" + std::string(27, '\x80'));
  layer.borderType = 1;
  layer.borderImageName = mediaName("/imagepool/frame.ppm");
  layer.borderWidth = 10;
  Image* picture = filled(80, 60, red);
  const BorderedPicture bordered = addBorder(picture, shapeMask(picture, &layer), &layer,
                                             testState.render.borderBrush);
  ASSERT_NE(bordered.picture, nullptr);
  const int b = bordered.width;
  ASSERT_EQ(b, 6);
  const uint32_t grey = ugRGB2YUV(0x808080FF);
  for (int y = 0; y < 60 + 2 * b; ++y)
    for (int x = 0; x < 80 + 2 * b; ++x) {
      const bool inside = x >= b && y >= b && x < 80 + b && y < 60 + b;
      const uint8_t r = maskAt(bordered.ring, x, y);
      if (inside) {
        EXPECT_EQ(r, 0) << x << "," << y;
      }
      EXPECT_EQ(maskAt(bordered.shape, x, y), inside || r ? 255 : 0) << x << "," << y;
      if (r > 10 && !inside) {
        EXPECT_EQ(wordAt(bordered.picture, x, y), grey) << x << "," << y;
      }
    }
  // Just outside the middle of each side the band is closed.
  for (const auto& p : {std::pair{b - 1, 30 + b}, {80 + b, 30 + b}, {40 + b, b - 1}, {40 + b, 60 + b}})
    EXPECT_EQ(maskAt(bordered.ring, p.first, p.second), 255) << p.first << "," << p.second;
  for (Image* p : {bordered.picture, bordered.shape, bordered.ring}) opFreeImage(p);
}

TEST_F(LookShape, NarrowBorderChangesNothing) {
  Image* picture = filled(100, 60, red);
  Image* mask = shapeMask(picture, &layer);
  layer.borderWidth = 1;  // 1 % of 100 and of 60 lower to 0
  const BorderedPicture bordered = addBorder(picture, mask, &layer, testState.render.borderBrush);
  EXPECT_EQ(bordered.picture, picture);
  EXPECT_EQ(bordered.shape, mask);
  EXPECT_EQ(bordered.ring, nullptr);
  EXPECT_EQ(bordered.width, 0);
  opFreeImage(picture);
  opFreeImage(mask);
}

TEST_F(LookShape, FailedBorderLeavesPictureAndMaskWithTheCaller) {
  layer.borderWidth = 10;
  Image* picture = filled(40, 30, red);
  Image* mask = shapeMask(picture, &layer);
  const auto fails = [&](const char* why) {
    const int errors = hostSession().errorsLogged;
    const int64_t live = hostSession().liveImages;
    EXPECT_EQ(addBorder(picture, mask, &layer, testState.render.borderBrush).picture,
              nullptr) << why;
    EXPECT_EQ(hostSession().errorsLogged, errors + 1) << why;
    EXPECT_EQ(hostSession().liveImages, live) << why;
  };
  fails("no brush");
  testState.render.borderBrush = discBrush(8);
  layer.borderType = 1;
  layer.borderImageName = mediaName("/imagepool/gone.png");
  fails("unreadable border image");
  opFreeImage(picture);
  opFreeImage(mask);
}

TEST_F(LookShape, AppliedMaskKeepsTheSmallerAlphaOverTransparentBlack) {
  Image* picture = filled(4, 2, red);
  const uint8_t alphas[] = {255, 100, 0, 255, 30, 255, 255, 255};
  for (int i = 0; i < 8; ++i) wordAt(picture, i % 4, i / 4) = withAlpha(red, alphas[i]);
  // A 6 x 4 mask: the picture lands at (1, 1).
  Image* mask = maskOf(6, 4, {255, 255, 255, 255, 255, 255, 255, 255, 200, 255, 9, 255,
                              255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255});
  Image* masked = applyMask(picture, mask);  // frees the picture
  ASSERT_NE(masked, nullptr);
  ASSERT_EQ(masked->width, 6);
  ASSERT_EQ(masked->height, 4);
  const uint8_t want[2][4] = {{255, 100, 0, 9}, {0, 255, 255, 255}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool covered = x >= 1 && x < 5 && y >= 1 && y < 3;
      EXPECT_EQ(wordAt(masked, x, y), covered ? withAlpha(red, want[y - 1][x - 1]) : kTransparentBlack) << x << "," << y;
    }
  opFreeImage(masked);
  opFreeImage(mask);
}

// Splitting and painting as the rule reads, pixel by pixel, for a shape centred in
// the ring: the ring cleared under the shape, the outer shape where either is set,
// the picture under the shape (transparent where faint) and the fill on the ring
// (transparent where faint).
struct SplitAndPaint {
  Plane ring, outer;
  std::vector<uint32_t> border;
};

SplitAndPaint referenceSplitAndPaint(const Plane& shape, const std::vector<uint32_t>& picture, int w, int h,
                                     Plane ring, const std::vector<uint32_t>& fill, int rw, int rh) {
  const int left = (rw - w) / 2, top = (rh - h) / 2;
  Plane outer(ring.size());
  std::vector<uint32_t> border(ring.size());
  for (int y = 0; y < rh; ++y)
    for (int x = 0; x < rw; ++x) {
      const int sx = x - left, sy = y - top, i = y * rw + x;
      const bool under = sx >= 0 && sy >= 0 && sx < w && sy < h;
      const uint8_t cover = under ? shape[sy * w + sx] : 0;
      if (cover) ring[i] = 0;
      outer[i] = cover || ring[i] ? 255 : 0;
      if (cover)
        border[i] = cover <= 10 ? withAlpha(picture[sy * w + sx], 0) : picture[sy * w + sx];
      else
        border[i] = ring[i] <= 10 ? withAlpha(fill[i], 0) : fill[i];
    }
  return {ring, outer, border};
}

TEST_F(LookShape, SplitAndPaintMatchThePlainRuleExactly) {
  std::mt19937 random(17);
  // Byte values that matter: unset, faint (1 .. 10), just past faint, anything, full.
  const auto value = [&] {
    const uint8_t picks[] = {0, 1, 10, 11, 255, 255, 255, static_cast<uint8_t>(random())};
    return picks[random() % 8];
  };
  // Shape sizes against ring sizes: a border on every side, an odd difference, none.
  const int sizes[][4] = {{40, 23, 52, 35}, {33, 20, 36, 25}, {9, 7, 9, 7}};
  for (const auto& [w, h, rw, rh] : sizes)
    for (const bool solid : {false, true})
      for (const bool colourFill : {false, true}) {
        // Ragged, or solid but for its rim and a few holes, as a scaled picture's alpha is.
        Plane shape(w * h), ring(rw * rh);
        for (int i = 0; i < w * h; ++i) {
          const bool rim = i % w == 0 || i / w == 0 || i % w == w - 1 || i / w == h - 1;
          shape[i] = solid && !rim && random() % 30 ? 255 : value();
        }
        for (uint8_t& v : ring) v = value();
        std::vector<uint32_t> picture(w * h), border(rw * rh);
        for (uint32_t& p : picture) p = random();
        for (uint32_t& p : border) p = random();
        // One colour over an unset border picture, or a border image already in it.
        const uint32_t colour = random();
        const SplitAndPaint want = referenceSplitAndPaint(
            shape, picture, w, h, ring, colourFill ? std::vector<uint32_t>(rw * rh, colour) : border, rw, rh);
        const MaskView shapeView{shape.data(), w, h}, ringView{ring.data(), rw, rh};
        Plane outer(rw * rh);
        const MaskView outerView{outer.data(), rw, rh};
        const YuvaView pictureView{picture.data(), w, h}, borderView{border.data(), rw, rh};
        // In two pieces of rows, the second starting inside the shape.
        for (const RowRange rows : {RowRange{0, rh / 2 + 1}, RowRange{rh / 2 + 1, rh}}) {
          splitRingAndShape(shapeView, ringView, outerView, rows);
          paintBorder(pictureView, shapeView, ringView, colourFill ? std::optional(colour) : std::nullopt,
                      borderView, rows);
        }
        const std::string what = std::to_string(w) + "x" + std::to_string(h) + " in " + std::to_string(rw) +
                                 "x" + std::to_string(rh) + (solid ? " solid" : " ragged") +
                                 (colourFill ? " colour" : " image");
        EXPECT_EQ(ring, want.ring) << what;
        EXPECT_EQ(outer, want.outer) << what;
        EXPECT_EQ(border, want.border) << what;
      }
}

TEST_F(LookShape, MaskedPictureIsCentredOverTransparentBlack) {
  std::mt19937 random(19);
  // Picture and mask of one size, the mask larger by an odd and an even amount, and
  // the mask smaller: only the picture's middle is kept.
  const int sizes[][4] = {{30, 20, 30, 20}, {30, 20, 37, 26}, {30, 20, 24, 15}};
  for (const auto& [pw, ph, mw, mh] : sizes) {
    Image* picture = opAllocImage(pw, ph, kImageYUVA, 0);
    std::vector<uint32_t> pixels(pw * ph);
    for (int i = 0; i < pw * ph; ++i) wordAt(picture, i % pw, i / pw) = pixels[i] = random();
    // Mostly 255, as inside a soft edge, with scattered other values.
    Plane cover(mw * mh);
    for (uint8_t& v : cover) v = random() % 40 ? 255 : static_cast<uint8_t>(random());
    Image* mask = maskOf(mw, mh, cover);
    Image* masked = applyMask(picture, mask);  // frees the picture
    ASSERT_NE(masked, nullptr);
    const int left = (mw - pw) / 2, top = (mh - ph) / 2;
    for (int y = 0; y < mh; ++y)
      for (int x = 0; x < mw; ++x) {
        const int px = x - left, py = y - top;
        const bool covered = px >= 0 && py >= 0 && px < pw && py < ph;
        const uint32_t p = covered ? pixels[py * pw + px] : 0;
        const uint32_t want =
            covered ? withAlpha(p, std::min<uint32_t>(alphaOf(p), cover[y * mw + x])) : kTransparentBlack;
        ASSERT_EQ(wordAt(masked, x, y), want) << pw << "x" << ph << " on " << mw << "x" << mh << " at " << x << "," << y;
      }
    opFreeImage(masked);
    opFreeImage(mask);
  }
}

}  // namespace
