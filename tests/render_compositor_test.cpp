// One layer at one moment onto a picture: exact pixels of small compositions, the
// layer's opacity, its turn, the screen blend of a colour area, clip frames with both
// fields in the render and smoothed in the editor, animations, and the editor's inset
// and drag picture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/session.h"
#include "host/gx.h"
#include "host/tx.h"
#include "media/clip_frames.h"
#include "model/layer_paths.h"
#include "model/layers.h"
#include "montavo3.h"
#include "render/alpha_blit.h"
#include "render/compositor.h"
#include "splpath.h"
#include "support/media_files.h"
#include "support/render_fixture.h"
#include "support/test_home.h"

namespace {

constexpr uint32_t kBlack = 0x108080FFu;
constexpr uint32_t kWhite = 0xEB8080FFu;
constexpr uint32_t kRed = 0x515AF0FFu;

class Compositor : public ::testing::Test {
 protected:
  void SetUp() override {
    home = freshTestHome();
    useFrame(64, 36, 20);
    picture = opAllocImage(64, 36, kImageYUVA, 0);
    gxSetImage(picture, kBlack, 0);
    startImages = hostSession().liveImages;
  }
  // The reset frees what the editor keeps between refreshes; anything else left is a leak.
  void TearDown() override {
    resetOperatorState(&testState);
    EXPECT_EQ(hostSession().liveImages, startImages);
    opFreeImage(picture);
  }
  uint32_t at(int x, int y) const { return static_cast<const uint32_t*>(picture->data)[y * 64 + x]; }
  std::vector<uint32_t> words() const { return wordsOf(picture); }
  // Every pixel is `inside` within [x0, x1) x [y0, y1) and `outside` elsewhere.
  void expectRect(int x0, int y0, int x1, int y1, uint32_t inside, uint32_t outside) {
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
        ASSERT_EQ(at(x, y), in ? inside : outside) << x << "," << y;
      }
  }

  std::string home;
  Image* picture = nullptr;
  int64_t startImages = 0;
};

TEST_F(Compositor, SmallCompositionIsExactToThePixel) {
  // 20 x 10 centred at (32, 18): columns 22..41, rows 13..22.
  composeLayer(&testState, picture, colourLayer(kWhite, 20, 10, 32, 18), 0, 0, 1.0, 1.0);
  expectRect(22, 13, 42, 23, kWhite, kBlack);
  // Half the output size: a 40 x 20 frame-pixel area on a 32 x 18 picture, centred
  // at (32 / 2, 18 / 2) = (16, 9), 20 x 10 there.
  Image* half = opAllocImage(32, 18, kImageYUVA, 0);
  gxSetImage(half, kBlack, 0);
  composeLayer(&testState, half, colourLayer(kRed, 40, 20, 32, 18), 0, 1, 2.0, 2.0);
  const auto* w = static_cast<const uint32_t*>(half->data);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(w[y * 32 + x], x >= 6 && x < 26 && y >= 4 && y < 14 ? kRed : kBlack) << x << "," << y;
  opFreeImage(half);
}

TEST_F(Compositor, OpacityFadesTheLayerAndFullOpacityKeepsItsAlpha) {
  Layer* layer = colourLayer(0xEB808080u, 10, 10, 32, 18);  // white at alpha 128
  composeLayer(&testState, picture, layer, 0, 0, 1.0, 1.0);
  // (235 * 128 + 16 * 127) / 255 = 125; alpha 255 after a blend.
  EXPECT_EQ(at(32, 18), 0x7D8080FFu);
  gxSetImage(picture, kBlack, 0);
  layer->fillColour = kWhite;
  firstKey(layer)->opacity = 128;
  composeLayer(&testState, picture, layer, 0, 0, 1.0, 1.0);
  EXPECT_EQ(at(32, 18), 0x7D8080FFu);
  gxSetImage(picture, kBlack, 0);
  firstKey(layer)->opacity = 0;
  composeLayer(&testState, picture, layer, 0, 0, 1.0, 1.0);
  EXPECT_EQ(words(), std::vector<uint32_t>(64 * 36, kBlack));
}

TEST_F(Compositor, TurnedLayersStandTheOtherWayWithAClearRim) {
  Layer* layer = colourLayer(kWhite, 20, 10, 32, 18);
  firstKey(layer)->angle = 90;
  composeLayer(&testState, picture, layer, 0, 0, 1.0, 1.0);
  // Turned, 20 x 10 stands 10 wide and 20 high: (24, 18) is off it, (32, 10) on it.
  EXPECT_EQ(at(24, 18), kBlack);
  EXPECT_EQ(at(41, 18), kBlack);
  EXPECT_EQ(at(32, 10), kWhite);
  EXPECT_EQ(at(32, 26), kWhite);
  EXPECT_EQ(at(32, 18), kWhite);
  // The rim band of the turned picture is transparent: nothing lies past the layer.
  EXPECT_EQ(at(32, 7), kBlack);
  EXPECT_EQ(at(32, 29), kBlack);
}

TEST_F(Compositor, ScreenBlendedColourAreaIsFlat) {
  gxSetImage(picture, 0x80708CFFu, 0);
  Layer* layer = colourLayer(0x6496B4B4u, 10, 6, 32, 18);
  layer->screenBlend = 1;
  composeLayer(&testState, picture, layer, 0, 0, 1.0, 1.0);
  // The flat colour screened over the destination, which keeps its alpha.
  expectRect(27, 15, 37, 21, 0xA17898FFu, 0x80708CFFu);
}

TEST_F(Compositor, ClipFramesKeepBothFieldsInTheRenderOnly) {
  hostSession().scenes = {{0x3001, "Noise", "pattern:noise", 10}};
  Layer* layer = standingLayer(kSourceClip, 64, 36, 32, 18);
  layer->sourceClipId = 0x3001;
  const uint32_t* frame = mediaClipFrame("pattern:noise", 2, 64, 36);
  const std::vector<uint32_t> raw(frame, frame + 64 * 36);
  composeLayer(&testState, picture, layer, 4, 0, 1.0, 1.0);
  EXPECT_EQ(words(), raw);
  composeLayerPreview(&testState, picture, layer, 4, 0, 1.0, 1.0);
  EXPECT_EQ(words(), raw);
  composeLayerEditor(&testState, picture, layer, 1, 0, 0, 2, 1.0, 1.0);
  const std::vector<uint32_t> editor = words();
  EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + 64, editor.begin()));          // row 0 stays
  EXPECT_FALSE(std::equal(raw.begin() + 64, raw.begin() + 128, editor.begin() + 64));  // row 1 smoothed
}

TEST_F(Compositor, AnimationLayersConsumeOneImagePerField) {
  ASSERT_TRUE(makeMedia(home + "/imagepool/anim/a_%04d.png",
                        "nullsrc=s=8x8:r=25,format=gray,geq=lum='20+18*N'", "-frames:v 12"));
  Layer* layer = standingLayer(kSourceAnim, 8, 8, 32, 18);
  layer->animName = mediaName("/imagepool/anim/a_0001.png");
  openAnimHandles(1);
  std::vector<uint32_t> shown;
  for (uint32_t field = 0; field < 10; ++field) {
    composeLayer(&testState, picture, layer, field, 0, 1.0, 1.0);
    shown.push_back(at(32, 18));
  }
  // Ten fields showed the first ten images: the next one the handle gives is the 11th.
  Image* next = txGetAnimImage(testState.render.animHandles[0], kImageYUVA, 0, 0);
  const TxName name = mediaName("/imagepool/anim/a_0011.png");
  Image* eleventh = txGetOpImage(&name, kImageYUVA, 0);
  ASSERT_NE(next, nullptr);
  ASSERT_NE(eleventh, nullptr);
  EXPECT_EQ(static_cast<uint32_t*>(next->data)[0], static_cast<uint32_t*>(eleventh->data)[0]);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i] >> 24, shown[i - 1] >> 24) << i;
  opFreeImage(next);
  opFreeImage(eleventh);
}

TEST_F(Compositor, EditorDrawsAtTheInsetFromTheDragPicture) {
  Layer* layer = colourLayer(kWhite, 10, 6, 20, 10);
  composeLayerEditor(&testState, picture, layer, 1, 7, 3, 0, 1.0, 1.0);
  expectRect(22, 10, 32, 16, kWhite, kBlack);  // (15, 7) moved by (7, 3)
  gxSetImage(picture, kBlack, 0);
  testState.composition.currentLayer = layer;  // the frozen picture is the dragged layer's
  testState.editor.dragSourcePicture = opAllocImage(5, 3, kImageYUVA, 0);
  gxSetImage(testState.editor.dragSourcePicture, kRed, 0);
  composeLayerEditor(&testState, picture, layer, 1, 0, 0, 0, 1.0, 1.0);
  expectRect(15, 7, 25, 13, kRed, kBlack);  // the drag picture scaled to the layer's size
  composeLayer(&testState, picture, layer, 0, 0, 1.0, 1.0);  // the render fetches its own
  expectRect(15, 7, 25, 13, kWhite, kBlack);
  opFreeImage(testState.editor.dragSourcePicture);
  testState.editor.dragSourcePicture = nullptr;
}

TEST_F(Compositor, ALayerThatCannotBeDrawnLeavesThePictureAlone) {
  Layer* still = addLayer(kSourceStill, 1);
  still->imageName = mediaName("/imagepool/missing.png");
  const int errors = hostSession().errorsLogged;
  composeLayer(&testState, picture, still, 0, 0, 1.0, 1.0);
  EXPECT_GT(hostSession().errorsLogged, errors);
  Layer* tiny = colourLayer(kWhite, 1, 1, 32, 18);  // a third of a pixel at divisor 3: none
  composeLayer(&testState, picture, tiny, 0, 0, 3.0, 3.0);
  EXPECT_EQ(words(), std::vector<uint32_t>(64 * 36, kBlack));
  // A moving layer without a path has no position.
  Layer* moving = addLayer(kSourceColour, 2);
  composeLayer(&testState, picture, moving, 2, 0, 1.0, 1.0);
  EXPECT_EQ(words(), std::vector<uint32_t>(64 * 36, kBlack));
  ASSERT_EQ(rebuildLayerPath(&testState, moving), 0);
  composeLayer(&testState, picture, moving, 2, 0, 1.0, 1.0);
  EXPECT_NE(words(), std::vector<uint32_t>(64 * 36, kBlack));
}

}  // namespace
