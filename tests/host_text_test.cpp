// The host's text library: font files found by family and weight, its two kinds of
// face (hinted pixel faces for the GUI, scalable faces for the title library) from one
// font file, and scalable faces asked at one size after another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/text.h"

namespace {

std::string dejaVuSans() { return textFindFontFile("DejaVu Sans"); }

TEST(HostText, PixelAndScalableFacesOfOneFileAreKeptApart) {
  const std::string file = dejaVuSans();
  ASSERT_FALSE(file.empty());
  TextFace* pixel = textOpenFace(file, 14);
  TextFace* scalable = textOpenScalableFace(file);
  ASSERT_NE(pixel, nullptr);
  ASSERT_NE(scalable, nullptr);
  EXPECT_NE(pixel, scalable);
  EXPECT_EQ(textOpenFace(file, 14), pixel);  // each opened once
  EXPECT_EQ(textOpenScalableFace(file), scalable);
  EXPECT_GT(textFaceMetrics(pixel).lineHeight, 0);

  EXPECT_EQ(textOpenFace(file, 0), nullptr);  // a pixel face needs its size
  EXPECT_EQ(textOpenScalableFace(""), nullptr);
  EXPECT_EQ(textOpenScalableFace("/no/such/font.ttf"), nullptr);
  EXPECT_EQ(textOpenScalableFace(MO3_SOURCE_DIR "/README.md"), nullptr);  // not a font
}

// Lookups are kept once made: each family and weight keeps its own file however the
// asks are mixed.
TEST(HostText, EachFamilyAndWeightFindsItsOwnFileEveryTime) {
  struct Case {
    const char* family;
    bool bold;
    const char* file;  // the file name the match ends with
  };
  const Case cases[] = {{"DejaVu Sans", false, "/DejaVuSans.ttf"},
                        {"DejaVu Sans", true, "/DejaVuSans-Bold.ttf"},
                        {"DejaVu Serif", false, "/DejaVuSerif.ttf"}};
  for (int round = 0; round < 2; ++round)
    for (const Case& k : cases) {
      const std::string file = textFindFontFile(k.family, k.bold);
      const std::string end = k.file;
      EXPECT_TRUE(file.size() > end.size() && file.compare(file.size() - end.size(), end.size(), end) == 0)
          << k.family << (k.bold ? " bold: " : ": ") << file << ", round " << round;
    }
}

struct Outline {
  int32_t width, height, left, top;
  std::vector<uint8_t> bytes;
  bool operator==(const Outline&) const = default;
};

Outline outlineOf(TextFace* face, double em, uint32_t glyph) {
  TextOutlineBitmap b;
  if (!textRenderOutline(face, em, glyph, 17, 0, &b)) return {};
  Outline o{b.width, b.height, b.left, b.top, {}};
  for (int32_t y = 0; y < b.height; ++y) {
    const uint8_t* row = b.rows + y * b.pitch;
    o.bytes.insert(o.bytes.end(), row, row + b.width);
  }
  return o;
}

// A scalable face keeps the size it was asked for last; whatever came before, each
// size gives what it gave the first time, and sizes scale the results in proportion.
TEST(HostText, ScalableFaceAnswersEachSizeAlikeWhateverCameBefore) {
  TextFace* face = textOpenScalableFace(dejaVuSans());
  ASSERT_NE(face, nullptr);
  const std::u16string text = u"Wave, AV";
  const TextRun small = textShapeScaled(face, 20.0, text, 0, text.size());
  const TextExtents smallExtents = textScaledExtents(face, 20.0);
  ASSERT_FALSE(small.glyphs.empty());
  const uint32_t glyph = small.glyphs[0].glyph;
  const Outline smallOutline = outlineOf(face, 20.0, glyph);
  ASSERT_GT(smallOutline.height, 0);

  const TextRun large = textShapeScaled(face, 100.0, text, 0, text.size());
  const Outline largeOutline = outlineOf(face, 100.0, glyph);
  EXPECT_NEAR(static_cast<double>(large.advance), 5.0 * small.advance, 5.0 * small.glyphs.size());
  EXPECT_NEAR(textScaledExtents(face, 100.0).ascender, 5 * smallExtents.ascender, 5);
  EXPECT_NEAR(largeOutline.height, 5 * smallOutline.height, 5);

  const TextRun again = textShapeScaled(face, 20.0, text, 0, text.size());
  EXPECT_EQ(again.advance, small.advance);
  ASSERT_EQ(again.glyphs.size(), small.glyphs.size());
  for (size_t i = 0; i < again.glyphs.size(); ++i) EXPECT_EQ(again.glyphs[i].x, small.glyphs[i].x);
  EXPECT_EQ(outlineOf(face, 20.0, glyph), smallOutline);
  const TextExtents extentsAgain = textScaledExtents(face, 20.0);
  EXPECT_EQ(extentsAgain.ascender, smallExtents.ascender);
  EXPECT_EQ(extentsAgain.descender, smallExtents.descender);
}

// A part of a text is shaped with the rest as context but gives only its own glyphs.
TEST(HostText, ScalableShapingOfAPartGivesItsGlyphsOnly) {
  TextFace* face = textOpenScalableFace(dejaVuSans());
  ASSERT_NE(face, nullptr);
  const std::u16string text = u"ab\ncd";
  const TextRun whole = textShapeScaled(face, 30.0, u"cd", 0, 2);
  const TextRun part = textShapeScaled(face, 30.0, text, 3, 2);
  ASSERT_EQ(part.glyphs.size(), 2u);
  EXPECT_EQ(part.advance, whole.advance);
  EXPECT_EQ(part.glyphs[0].cluster, 3u);  // clusters index the whole text
  EXPECT_EQ(part.glyphs[1].glyph, whole.glyphs[1].glyph);
}

}  // namespace
