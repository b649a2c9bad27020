// The host's title library: real fonts found through fontconfig, shaped with HarfBuzz
// and rasterised with FreeType into type-1 pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "host/ut.h"
#include "support/test_home.h"
#include "ut/text_cache.h"

namespace {

// The colour fills the upper three bytes of a word and the alpha the lowest, so (kFaceRed &
// 0xFFFFFF00u) | 128u is the same red at about half opacity.
constexpr uint32_t kFaceRed = 0x515AF0FFu;     // Y 0x51, U 0x5A, V 0xF0, opaque
constexpr uint32_t kShadowBlue = 0x29F06EFFu;  // Y 0x29, U 0xF0, V 0x6E, opaque

uint32_t alphaOf(uint32_t word) { return word & 0xFFu; }
uint32_t colourOf(uint32_t word) { return word & 0xFFFFFF00u; }
// Steps from row to row by width, so it is right only for 32-bit pixels in rows without padding.
// The position is not checked against the picture.
uint32_t pixelAt(const Image* image, int x, int y) {
  return static_cast<const uint32_t*>(image->data)[y * image->width + x];
}

// Stores the lowest byte first whatever the machine's byte order: 0x515AF0FF becomes FF F0 5A 51.
// The caller must leave four bytes of room at the offset.
void putWord(UtStyle* style, int offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) style->bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The host's style with the face and shadow colours replaced.
UtStyle styleWith(uint32_t face, uint32_t shadow) {
  // Starting from the host's record keeps its mark. A record without the mark is drawn in the
  // host's style, and the colours put in below would be ignored. The copy is made by value before
  // the record goes back to the host.
  UtStyle* host = utAllocSaveStyle();
  UtStyle style = *host;
  utFreeSaveStyle(host);
  putWord(&style, kUtStyleFaceColourOffset, face);
  putWord(&style, kUtStyleShadowColourOffset, shadow);
  return style;
}

// The request is kept beside the picture because the call writes the line figures and the text box
// into it. The test that drew the picture must free it with opFreeImage; copying a Drawn copies
// only the pointer.
struct Drawn {
  Image* image;
  UtTextRequest request;
};

// A null style asks for the host's own. The image is null when nothing could be drawn, so tests
// check it before reading pixels. The request keeps the caller's text, font and style pointers,
// which must still be valid if it is sent again.
Drawn draw(const XChar* text, int32_t size, const XChar* font = u"DejaVu Sans",
           const UtStyle* style = nullptr) {
  Drawn d{nullptr, {}};
  // The record states its own size; a request with another size gets no picture.
  d.request.size = sizeof d.request;
  d.request.text = text;
  d.request.font = font;
  d.request.textSize = size;
  d.request.textFlags = 1;
  d.request.style = style;
  d.image = utTextImageStyle(&d.request);
  return d;
}

// False when either picture is null, so two failed draws never pass as equal. The byte count comes
// from a alone, which relies on pictures of equal size having equal strides.
bool samePictures(const Image* a, const Image* b) {
  return a && b && a->width == b->width && a->height == b->height &&
         std::memcmp(a->data, b->data, static_cast<size_t>(a->lineStride) * a->height) == 0;
}

// Counts the log lines that begin with "warning" and contain the name, case sensitive. The log
// lies below the KVHOME that SetUp renews, so each test counts its own warnings.
int warningsNaming(const std::string& name) {
  std::istringstream log(readFile(hostSession().kvhome + "/log/host.log"));
  int count = 0;
  for (std::string line; std::getline(log, line);) {
    if (line.rfind("warning", 0) == 0 && line.find(name) != std::string::npos) ++count;
  }
  return count;
}

// Each test must free every picture it was given, since TearDown compares the host's count of live
// images with the count at the start.
class TitleLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    // Read after freshTestHome, which resets the session this count belongs to.
    liveAtStart_ = hostSession().liveImages;
  }
  // A failed ASSERT leaves a test before its opFreeImage calls, so a mismatch here may only follow
  // from an earlier failure.
  void TearDown() override { EXPECT_EQ(hostSession().liveImages, liveAtStart_); }

 private:
  int64_t liveAtStart_ = 0;
};

TEST_F(TitleLibrary, PictureSizeIsProportionalToTextSize) {
  Drawn base = draw(u"Picture in picture", 100);
  ASSERT_NE(base.image, nullptr);
  EXPECT_EQ(base.image->type, kImageYUVA);
  for (int32_t factor : {2, 4, 8}) {
    SCOPED_TRACE(factor);
    Drawn d = draw(u"Picture in picture", 100 * factor);
    ASSERT_NE(d.image, nullptr);
    // Rounding the base to whole pixels can be off by up to one, and the factor multiplies that
    // error; two more pixels cover the rest. At factor 8 the tolerance is 10.
    EXPECT_NEAR(d.image->width, factor * base.image->width, factor + 2);
    EXPECT_NEAR(d.image->height, factor * base.image->height, factor + 2);
    opFreeImage(d.image);
  }
  opFreeImage(base.image);

  // A fixed caption of the default size, drawn for a 4096-wide frame and scaled to
  // 1920, stands about a twentieth of 1080 lines tall.
  Drawn caption = draw(u"Hg", 350);
  ASSERT_NE(caption.image, nullptr);
  // The box corners are inclusive, hence the + 1. The scale is 0.46875 and the goal 54 rows, so 48
  // to 60 rows pass, which is 102.4 to 128 rows in the unscaled picture.
  const double lineRows = (caption.request.box[3] - caption.request.box[1] + 1) * 1920.0 / 4096.0;
  EXPECT_NEAR(lineRows, 1080.0 / 20.0, 6.0);
  opFreeImage(caption.image);
}

TEST_F(TitleLibrary, AlphaIsGlyphCoverageAndTransparentAroundGlyphs) {
  // The shadow's alpha is 0, so every pixel with any alpha must come from the face.
  const UtStyle opaque = styleWith(kFaceRed, 0x10808000u);
  const UtStyle half = styleWith((kFaceRed & 0xFFFFFF00u) | 128u, 0x10808000u);
  Drawn full = draw(u"I o", 200, u"DejaVu Sans", &opaque);
  Drawn faint = draw(u"I o", 200, u"DejaVu Sans", &half);
  ASSERT_NE(full.image, nullptr);
  ASSERT_NE(faint.image, nullptr);
  // The loop reads both pictures at the same positions, so unequal sizes must stop the test here.
  ASSERT_EQ(full.image->width, faint.image->width);
  ASSERT_EQ(full.image->height, faint.image->height);

  std::set<uint32_t> edgeLevels;
  int solid = 0;
  for (int y = 0; y < full.image->height; ++y) {
    for (int x = 0; x < full.image->width; ++x) {
      const uint32_t a = pixelAt(full.image, x, y);
      const uint32_t b = pixelAt(faint.image, x, y);
      if (alphaOf(a) == 0) {
        // The whole word is compared, so an empty pixel may not carry the face colour under a zero
        // alpha.
        ASSERT_EQ(a, kTransparentBlack) << x << "," << y;
      } else {
        ASSERT_EQ(colourOf(a), colourOf(kFaceRed)) << x << "," << y;
      }
      // Coverage is scaled by the face's alpha and rounded down: 255 gives 128, and 100 gives
      // 12800 / 255 = 50.
      ASSERT_EQ(alphaOf(b), alphaOf(a) * 128 / 255) << x << "," << y;
      if (alphaOf(a) == 255) ++solid;
      if (alphaOf(a) > 0 && alphaOf(a) < 255) edgeLevels.insert(alphaOf(a));
    }
  }
  EXPECT_GT(solid, 100);
  EXPECT_GT(edgeLevels.size(), 50u);  // antialiased edges, not a hard mask

  // The margin around the text box holds no ink.
  const int16_t* box = full.request.box;
  for (int x = 0; x < full.image->width; ++x) {
    EXPECT_EQ(pixelAt(full.image, x, 0), kTransparentBlack);
    EXPECT_EQ(pixelAt(full.image, x, full.image->height - 1), kTransparentBlack);
  }
  // The rows above cover top and bottom; the box shows that at least one column stays free on the
  // left and on the right.
  EXPECT_GT(box[0], 0);
  EXPECT_LT(box[2], full.image->width - 1);
  opFreeImage(full.image);
  opFreeImage(faint.image);
}

TEST_F(TitleLibrary, FaceOverSoftDropShadowInTheStyleColours) {
  const UtStyle style = styleWith(kFaceRed, (kShadowBlue & 0xFFFFFF00u) | 153u);
  Drawn d = draw(u"L", 300, u"DejaVu Sans", &style);
  ASSERT_NE(d.image, nullptr);
  double faceX = 0, faceY = 0, shadowX = 0, shadowY = 0;
  int faces = 0, shadows = 0;
  std::set<uint32_t> shadowLevels;
  for (int y = 0; y < d.image->height; ++y) {
    for (int x = 0; x < d.image->width; ++x) {
      const uint32_t p = pixelAt(d.image, x, y);
      // Only fully covered face pixels match exactly. Pixels where a glyph edge blends with the
      // shadow fit neither branch and are left out of both averages.
      if (p == kFaceRed) {
        faceX += x, faceY += y, ++faces;
      } else if (alphaOf(p) > 0 && colourOf(p) == colourOf(kShadowBlue)) {
        // Only the shadow shows here: its colour, at most its strength.
        ASSERT_LE(alphaOf(p), 153u);
        shadowX += x, shadowY += y, ++shadows;
        shadowLevels.insert(alphaOf(p));
      }
    }
  }
  // These two checks also protect the divisions below, where the sums become the mean positions of
  // face and shadow.
  ASSERT_GT(faces, 100);
  ASSERT_GT(shadows, 100);
  EXPECT_GT(shadowLevels.size(), 20u);  // blurred, not a hard copy of the glyph
  // The shadow falls below and to the right of the face.
  EXPECT_GT(shadowX / shadows, faceX / faces + 2);
  EXPECT_GT(shadowY / shadows, faceY / faces + 2);
  opFreeImage(d.image);
}

TEST_F(TitleLibrary, LinesBreakAtLineFeeds) {
  Drawn one = draw(u"Ag", 200);
  Drawn two = draw(u"Ag\nAg", 200);
  Drawn three = draw(u"Ag\nAg\nAg", 200);
  Drawn crlf = draw(u"Ag\r\nAg", 200);
  Drawn wide = draw(u"AgAgAg", 200);
  Drawn centred = draw(u"AgAgAg\nAg", 200);
  for (const Drawn* d : {&one, &two, &three, &crlf, &wide, &centred}) ASSERT_NE(d->image, nullptr);

  EXPECT_EQ(one.request.result[0], 1u);
  EXPECT_EQ(three.request.result[0], 3u);
  // The line advance as the library reports it; each further line must add this much height, give
  // or take a pixel of rounding.
  const int advance = static_cast<int>(two.request.result[2]);
  EXPECT_GT(advance, 0);
  EXPECT_NEAR(two.image->height - one.image->height, advance, 1);
  EXPECT_NEAR(three.image->height - two.image->height, advance, 1);
  EXPECT_EQ(two.image->width, one.image->width);
  // The carriage return must leave neither ink nor extra width.
  EXPECT_TRUE(samePictures(crlf.image, two.image));
  // The widest line sets the width; the short one is centred under it.
  EXPECT_EQ(centred.image->width, wide.image->width);
  EXPECT_GT(centred.image->height, wide.image->height);

  for (Drawn* d : {&one, &two, &three, &crlf, &wide, &centred}) opFreeImage(d->image);
}

TEST_F(TitleLibrary, FontsByFamilyNameAndUnknownNamesFallBackOnce) {
  Drawn sans = draw(u"Font", 200, u"DejaVu Sans");
  Drawn serif = draw(u"Font", 200, u"DejaVu Serif");
  // Lower case on purpose: if the name were not found, the fallback would give the DejaVu Sans
  // picture and the comparison below would fail.
  Drawn mono = draw(u"Font", 200, u"dejavu sans mono");
  Drawn unknown = draw(u"Font", 200, u"Montavo Imaginary Grotesk");
  Drawn again = draw(u"Font", 200, u"Montavo Imaginary Grotesk");
  for (const Drawn* d : {&sans, &serif, &mono, &unknown, &again}) ASSERT_NE(d->image, nullptr);

  EXPECT_FALSE(samePictures(serif.image, sans.image));
  EXPECT_FALSE(samePictures(mono.image, sans.image));
  EXPECT_TRUE(samePictures(unknown.image, sans.image));
  EXPECT_TRUE(samePictures(again.image, sans.image));
  // One warning in all, for the unknown name only.
  EXPECT_EQ(warningsNaming("Montavo Imaginary Grotesk"), 1);
  EXPECT_EQ(warningsNaming("font"), 1);

  for (Drawn* d : {&sans, &serif, &mono, &unknown, &again}) opFreeImage(d->image);
}

TEST_F(TitleLibrary, NothingToDrawGivesNoPicture) {
  Drawn empty = draw(u"", 350);
  Drawn noText = draw(nullptr, 350);
  Drawn noSize = draw(u"Text", 0);
  EXPECT_EQ(empty.image, nullptr);
  EXPECT_EQ(noText.image, nullptr);
  EXPECT_EQ(noSize.image, nullptr);

  // A text too large for a picture, and a request record of another size.
  Drawn huge = draw(u"A caption far wider than any picture can be", 5000);
  EXPECT_EQ(huge.image, nullptr);
  Drawn fine = draw(u"Text", 350);
  ASSERT_NE(fine.image, nullptr);
  opFreeImage(fine.image);
  // A copy of a request that has just succeeded, so the changed size alone accounts for the
  // refusal.
  UtTextRequest wrong = fine.request;
  wrong.size = 72;
  EXPECT_EQ(utTextImageStyle(&wrong), nullptr);
  EXPECT_EQ(utTextImageStyle(nullptr), nullptr);
}

TEST_F(TitleLibrary, SavedStyleIsTheHostStyleRecord) {
  UtStyle* style = utAllocSaveStyle();
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(std::memcmp(style->bytes + kUtStyleMagicOffset, "SAH1", 4), 0);
  const uint8_t* face = style->bytes + kUtStyleFaceColourOffset;
  const uint8_t* shadow = style->bytes + kUtStyleShadowColourOffset;
  // Rebuilds the word from its low byte up. The top byte is widened before the shift because 0xEB
  // << 24 does not fit in an int.
  EXPECT_EQ(face[0] | face[1] << 8 | face[2] << 16 | static_cast<uint32_t>(face[3]) << 24,
            0xEB8080FFu);
  EXPECT_EQ(shadow[0] | shadow[1] << 8 | shadow[2] << 16 | static_cast<uint32_t>(shadow[3]) << 24,
            0x10808099u);

  // A record that is no style (no mark) is drawn in the host's style.
  UtStyle unmarked{};
  Drawn withHost = draw(u"Style", 200, u"DejaVu Sans", style);
  Drawn withUnmarked = draw(u"Style", 200, u"DejaVu Sans", &unmarked);
  EXPECT_TRUE(samePictures(withHost.image, withUnmarked.image));
  opFreeImage(withHost.image);
  opFreeImage(withUnmarked.image);
  utFreeSaveStyle(style);
  utFreeSaveStyle(nullptr);
}

TEST_F(TitleLibrary, IdenticalRequestIsCopiedFromTheCache) {
  // The first draw must be a miss, so no picture from earlier drawing may remain.
  hostTitleCacheClear();
  const UtStyle style = styleWith(kFaceRed, (kShadowBlue & 0xFFFFFF00u) | 153u);
  const int64_t live = hostSession().liveImages;
  const int32_t hits = hostSession().titleCacheHits;
  Drawn first = draw(u"Cached caption", 250, u"DejaVu Sans", &style);
  ASSERT_NE(first.image, nullptr);
  EXPECT_EQ(hostSession().titleCacheHits, hits);
  Drawn second = draw(u"Cached caption", 250, u"DejaVu Sans", &style);
  ASSERT_NE(second.image, nullptr);
  EXPECT_EQ(hostSession().titleCacheHits, hits + 1);
  EXPECT_NE(second.image, first.image);
  EXPECT_TRUE(samePictures(second.image, first.image));
  // A hit must fill in the request's output fields too, not only return a picture.
  EXPECT_EQ(std::memcmp(second.request.result, first.request.result, sizeof first.request.result), 0);
  EXPECT_EQ(std::memcmp(second.request.box, first.request.box, sizeof first.request.box), 0);
  // The cache's own copy is no live image: only the two handed out are.
  EXPECT_EQ(hostSession().liveImages, live + 2);

  // Each caller owns its copy: freeing one, or painting over it, changes no other.
  opFreeImage(first.image);
  // The painted copy itself came from a hit; if it shared pixels with the cache, the third picture
  // would show the paint.
  std::memset(second.image->data, 0x5A, static_cast<size_t>(second.image->lineStride) * second.image->height);
  Drawn third = draw(u"Cached caption", 250, u"DejaVu Sans", &style);
  EXPECT_EQ(hostSession().titleCacheHits, hits + 2);
  hostTitleCacheClear();
  Drawn redrawn = draw(u"Cached caption", 250, u"DejaVu Sans", &style);
  EXPECT_EQ(hostSession().titleCacheHits, hits + 2);
  // The redrawn picture was made after the clear without a hit, so it serves as a fresh reference
  // for the third, which came from the cache.
  EXPECT_TRUE(samePictures(third.image, redrawn.image));
  EXPECT_FALSE(samePictures(second.image, redrawn.image));
  for (Drawn* d : {&second, &third, &redrawn}) opFreeImage(d->image);
}

TEST_F(TitleLibrary, AnyChangeOfTheRequestDrawsAgain) {
  hostTitleCacheClear();
  const UtStyle style = styleWith(kFaceRed, 0x10808099u);
  UtStyle otherColour = styleWith(kFaceRed, 0x10808098u);
  // A byte the colours do not come from: the whole record decides the picture.
  UtStyle otherByte = style;
  otherByte.bytes[sizeof otherByte.bytes - 1] ^= 1;
  Drawn base = draw(u"Key", 200, u"DejaVu Sans", &style);
  ASSERT_NE(base.image, nullptr);
  const int32_t hits = hostSession().titleCacheHits;

  // Each entry differs from the base in one respect. Later checks use the order: index 2 is the
  // serif font, index 3 the other colour.
  std::vector<Drawn> changed = {
      draw(u"Kez", 200, u"DejaVu Sans", &style),
      draw(u"Key", 201, u"DejaVu Sans", &style),
      draw(u"Key", 200, u"DejaVu Serif", &style),
      draw(u"Key", 200, u"DejaVu Sans", &otherColour),
      draw(u"Key", 200, u"DejaVu Sans", &otherByte),
      draw(u"Key", 200, u"DejaVu Sans", nullptr),
  };
  for (const Drawn& d : changed) EXPECT_NE(d.image, nullptr);
  // draw() sets textFlags to 1 itself, so this variant is built by hand from the base request.
  Drawn flags{nullptr, base.request};
  flags.request.textFlags = 2;
  flags.image = utTextImageStyle(&flags.request);
  EXPECT_NE(flags.image, nullptr);
  EXPECT_EQ(hostSession().titleCacheHits, hits);
  EXPECT_FALSE(samePictures(changed[3].image, base.image));

  // The first request is still kept, and so is a changed one.
  Drawn again = draw(u"Key", 200, u"DejaVu Sans", &style);
  // The base, six changed requests and the flags variant make eight pictures, just what the cache
  // holds. One more variant before these lines would push the base out.
  Drawn serifAgain = draw(u"Key", 200, u"DejaVu Serif", &style);
  EXPECT_EQ(hostSession().titleCacheHits, hits + 2);
  EXPECT_TRUE(samePictures(again.image, base.image));
  EXPECT_TRUE(samePictures(serifAgain.image, changed[2].image));

  for (Drawn& d : changed) opFreeImage(d.image);
  for (Drawn* d : {&base, &flags, &again, &serifAgain}) opFreeImage(d->image);
}

TEST_F(TitleLibrary, CacheKeepsTheEightLastUsedPictures) {
  hostTitleCacheClear();
  for (const XChar* text : {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H"}) opFreeImage(draw(text, 100).image);
  opFreeImage(draw(u"A", 100).image);  // used again: "B" is now the oldest
  // Taken after the second "A", whose hit must not count below.
  const int32_t hits = hostSession().titleCacheHits;
  opFreeImage(draw(u"I", 100).image);  // a ninth pushes "B" out
  opFreeImage(draw(u"A", 100).image);
  opFreeImage(draw(u"C", 100).image);
  EXPECT_EQ(hostSession().titleCacheHits, hits + 2);
  // Asked for last, because this miss stores "B" again and pushes out another picture.
  opFreeImage(draw(u"B", 100).image);
  EXPECT_EQ(hostSession().titleCacheHits, hits + 2);
}

}  // namespace
