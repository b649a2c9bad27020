// New layers and keys with their defaults, and the default caption style.
#include <gtest/gtest.h>

#include "format/byte_io.h"
#include "format/default_style.h"
#include "model/layers.h"
#include "montavo3.h"
#include "support/composition_fixture.h"
#include "support/test_home.h"

namespace {

// Pins down the starting values of fresh layers, keys and caption styles, so that a changed
// default shows up as a failed test. The layer tests call useFrame first, because the expected
// sizes, centre and last frame come from the frame it sets in the shared testState; then they make
// a layer, and a key from that layer. Each test frees what it made before TearDown resets
// testState. The style test needs no fixture: it works on a local buffer.
class NewLayer : public ::testing::Test {
 protected:
  void SetUp() override { freshTestHome(); }
  void TearDown() override { resetOperatorState(&testState); }
};

// A third of the frame, centred: 720 / 3 = 240 and 576 / 3 = 192, at 720 / 2 = 360 and 576 / 2 =
// 288. endFrame is the last frame itself, so 250 frames give 249.
TEST_F(NewLayer, FirstKeyOfAClipOnA720By576Frame) {
  useFrame(720, 576, 250);
  Layer* layer = newLayer(testState.composition, kSourceClip, u"Beach");
  Keyframe* key = newKeyframe(testState.composition, layer);
  EXPECT_EQ(key->width, 240);
  EXPECT_EQ(key->height, 192);
  EXPECT_EQ(key->x, 360);
  EXPECT_EQ(key->y, 288);
  EXPECT_EQ(key->frame, layer->startFrame);
  EXPECT_EQ(layer->endFrame, 249);
  EXPECT_EQ(std::u16string(layer->captionText), u"Beach");
  EXPECT_EQ(key->keepAspect, 1);
  EXPECT_EQ(key->cropLeft, -1);
  EXPECT_EQ(key->opacity, 255);
  std::free(key);
  freeLayer(layer);
}

TEST_F(NewLayer, OddThirdsAreLoweredToEvenSizes) {
  useFrame(723, 580, 10);
  // A null name will do here: a colour layer's caption does not come from the name.
  Layer* layer = newLayer(testState.composition, kSourceColour, nullptr);
  Keyframe* key = newKeyframe(testState.composition, layer);
  EXPECT_EQ(key->width, 240);   // 723 / 3 = 241, lowered
  EXPECT_EQ(key->height, 192);  // 580 / 3 = 193, lowered
  EXPECT_EQ(key->keepAspect, 0);
  std::free(key);
  freeLayer(layer);
}

TEST_F(NewLayer, DefaultsByType) {
  useFrame(1920, 1080, 100);
  struct Case {
    int32_t type;
    int32_t imageChosen, animChosen, fitWidth;
    const char16_t* caption;
  };
  const Case cases[] = {
      {kSourceClip, 0, 0, 1, u"Clip name"},
      {kSourceStill, 1, 0, 1, u"Text"},
      {kSourceAnim, 0, 1, 1, u"Text"},
      {kSourceColour, 0, 0, 1, u"Text"},
      {kSourceText, 0, 0, 0, u"Text"},
  };
  // The same name goes in for each type, which shows that only a clip takes it as its caption.
  for (const Case& c : cases) {
    Layer* layer = newLayer(testState.composition, c.type, u"Clip name");
    EXPECT_EQ(layer->imageChosen, c.imageChosen) << c.type;
    EXPECT_EQ(layer->animChosen, c.animChosen) << c.type;
    EXPECT_EQ(layer->captionFitWidth, c.fitWidth) << c.type;
    EXPECT_EQ(std::u16string(layer->captionText), c.caption) << c.type;
    EXPECT_EQ(layer->fillColour, 0xEB8080FFu);
    EXPECT_EQ(layer->borderType, 2);
    EXPECT_EQ(layer->shadowColour, 0x10808066u);
    EXPECT_EQ(layer->shadowDirection, 2);
    EXPECT_EQ(layer->shadowDistance, 10);
    EXPECT_EQ(layer->captionPosition, 4);
    EXPECT_EQ(layer->captionSize, 350);
    EXPECT_EQ(layer->showPicture, 1);
    EXPECT_EQ(lstCount(&layer->keyframes), 0);
    EXPECT_NE(layer->layerId, 0u);
    freeLayer(layer);
  }
}

TEST(DefaultStyle, BytesOfTheRecord) {
  uint8_t style[kCaptionStyleBytes];
  // Filled with a non-zero byte, so that one setDefaultStyle leaves unwritten raises the count at
  // the end.
  std::memset(style, 0xAA, sizeof style);
  setDefaultStyle(style);
  EXPECT_EQ(std::memcmp(style, "SAH1", 4), 0);
  const struct {
    int offset;
    uint32_t value;
  } words[] = {{4, 0},   {8, 0x20},          {12, 0xEB8080FF}, {16, 0xFFFFFFFF}, {20, 2},
               {24, 0},  {28, 511},          {32, 45},         {36, 0},          {40, 0x10808099},
               {56, 0xFFFFFFFF}, {460, 112}, {576 + 8, 0x108080FF}};
  // Words are stored low byte first: 511 at offset 28 is FF 01 00 00.
  for (const auto& w : words) EXPECT_EQ(getLE32(style + w.offset), w.value) << w.offset;
  const uint8_t* ref = style + 576;
  const uint8_t head[] = {0x58, 0x54, 0x70, 0x00, 0x00, 0x00, 0xFF, 0xCE};
  EXPECT_EQ(std::memcmp(ref, head, 8), 0);
  const uint8_t at16[] = {0x00, 0x13, 0x3C, 0x31};
  EXPECT_EQ(std::memcmp(ref + 16, at16, 4), 0);
  const uint8_t at32[] = {0xFF, 0x86, 0x50, 0x90, 0xFF, 0x64, 0xC5, 0x19};
  EXPECT_EQ(std::memcmp(ref + 32, at32, 8), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(ref + 48), "/imagepool/grey/sys/");
  // Everything not named is zero: count the non-zero bytes.
  int nonZero = 0;
  for (uint8_t b : style) nonZero += b != 0;
  // Record: "SAH1", 0x20, face, 0xFFFFFFFF, 2, 511, 45, shadow, 0xFFFFFFFF, 112;
  // reference: head, black, 01, 13 3C 31, the eight bytes at 32, the path.
  EXPECT_EQ(nonZero, (4 + 1 + 4 + 4 + 1 + 2 + 1 + 4 + 4 + 1) + (5 + 4 + 1 + 3 + 8 + 20));
}

}  // namespace
