// The preview's background: fill with its pan pulled back into range, stretch and
// tile, the zoomed-out frame area, scene clips that cannot be shown, and the pan and
// tile-scale ranges of the background controls, panoramas and tiny images included.
#include <gtest/gtest.h>

#include <string>

#include "host/gx.h"
#include "preview/preview.h"
#include "preview/preview_background.h"
#include "render/background_fit.h"
#include "support/media_files.h"
#include "support/preview_fixture.h"

namespace {

class PreviewBackground : public PreviewTest {
 protected:
  // An image below the home's image pool made from a lavfi graph, as the background.
  void useImage(const std::string& name, const std::string& graph, int32_t fit) {
    ASSERT_TRUE(makeMedia(testState.home + "/imagepool/" + name, graph));
    Composition& c = testState.composition;
    c.backgroundType = kBackgroundImage;
    c.backgroundImageName = mediaName("/imagepool/" + name);
    c.backgroundFit = fit;
  }
  // A w x h image, red on its left (or top) half and blue on the other.
  static std::string halves(int w, int h, bool across = true) {
    const std::string box = across ? "x=" + std::to_string(w / 2) + ":y=0" : "x=0:y=" + std::to_string(h / 2);
    return "color=c=red:s=" + std::to_string(w) + "x" + std::to_string(h) + ",drawbox=" + box +
           ":w=" + std::to_string(w) + ":h=" + std::to_string(h) + ":color=blue:t=fill";
  }
  Image* timeView() { return composeTimePreview(&testState, 0, 0); }

  static inline const uint32_t kImageRed = ugRGB2YUV(0xFF0000FFu);
};

// Far from pure: the colours of decoded images are the media library's conversion.
bool reddish(uint32_t w) { return ((w >> 8) & 0xFF) > 200 && ((w >> 16) & 0xFF) < 128; }
bool bluish(uint32_t w) { return ((w >> 16) & 0xFF) > 200; }

TEST_F(PreviewBackground, AFillPanBeyondTheImageIsPulledBackAndStored) {
  // 1920 x 2160 covers the 960 x 540 preview at 960 x 1080: 540 preview lines to pan.
  useImage("tall.png", halves(1920, 2160, false), 1);
  struct Case {
    int16_t pan, stored;
    bool topRed;
  };
  for (const Case& k : {Case{0, 0, true}, Case{-20, 0, true}, Case{5000, 1080, false},
                        Case{1080, 1080, false}}) {
    testState.composition.panY = k.pan;
    Image* picture = timeView();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(testState.composition.panY, k.stored) << k.pan;
    EXPECT_EQ(reddish(at(picture, 480, 2)), k.topRed) << k.pan;
    EXPECT_EQ(reddish(at(picture, 480, 537)), k.topRed) << k.pan;
    opFreeImage(picture);
  }
}

TEST_F(PreviewBackground, StretchFillsTheFrameAreaExactly) {
  useImage("halves.png", halves(200, 100), 2);
  Image* picture = timeView();
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(reddish(at(picture, 470, 270)));
  EXPECT_TRUE(bluish(at(picture, 490, 270)));
  EXPECT_TRUE(reddish(at(picture, 0, 0)));
  EXPECT_TRUE(bluish(at(picture, 959, 539)));
  opFreeImage(picture);
}

TEST_F(PreviewBackground, TilesStartFromACentredTileMovedByThePan) {
  // A 200 x 100 tile is 100 x 50 in the preview: centred at 430, stepped back to -70.
  useImage("halves.png", halves(200, 100), 3);
  struct Case {
    uint32_t scale;
    int16_t panX;
    int32_t firstRed;  // a column where a tile begins
    int32_t tile;      // tile width in the preview
  };
  for (const Case& k : {Case{100, 0, 30, 100}, Case{100, 40, 10, 100}, Case{50, 0, 6, 50}}) {
    testState.composition.tileScale = k.scale;
    testState.composition.panX = k.panX;
    Image* picture = timeView();
    ASSERT_NE(picture, nullptr);
    for (int32_t x = k.firstRed; x + k.tile < 960; x += k.tile) {
      EXPECT_TRUE(reddish(at(picture, x + 3, 100))) << "scale " << k.scale << " x " << x;
      EXPECT_TRUE(bluish(at(picture, x + k.tile / 2 + 3, 100))) << "scale " << k.scale << " x " << x;
    }
    opFreeImage(picture);
  }
}

TEST_F(PreviewBackground, TilesUnderAPreviewPixelAndATileScaleOfZeroStillCoverTheArea) {
  // A 4 x 4 tile on a 3840-wide frame zoomed out is a third of a preview pixel.
  useFrame(3840, 2160, 100);
  testState.editor.zoomedOut = 1;
  useImage("dot.png", "color=c=red:s=4x4", 3);
  for (uint32_t scale : {100u, 0u}) {
    testState.composition.tileScale = scale;
    Image* picture = timeView();
    ASSERT_NE(picture, nullptr) << scale;
    const FitArea area{320, 180, 320, 180};
    EXPECT_EQ(testState.previewGeometry.insetX, area.x);
    for (int32_t y : {area.y, area.y + area.height / 2, area.y + area.height - 2})
      for (int32_t x : {area.x, area.x + area.width / 2, area.x + area.width - 2})
        EXPECT_TRUE(reddish(at(picture, x, y))) << "scale " << scale << " at " << x << "," << y;
    EXPECT_EQ(at(picture, area.x - 1, area.y), backdrop());
    opFreeImage(picture);
  }
}

TEST_F(PreviewBackground, AnImageNarrowerThanAPreviewPixelStillFills) {
  useImage("dot.png", "color=c=red:s=2x2,scale=1:1", 1);
  Image* picture = timeView();
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(reddish(at(picture, 480, 270)));
  EXPECT_TRUE(reddish(at(picture, 959, 539)));
  opFreeImage(picture);
}

class ZoomedOutBackground : public PreviewBackground {
 protected:
  ZoomedOutBackground() { screenWidth = 1920, screenHeight = 1080; }
};

TEST_F(ZoomedOutBackground, AFillingImageShowsOnlyInsideTheFrameArea) {
  useImage("big.png", "color=c=red:s=3000x2000", 1);
  testState.editor.zoomedOut = 1;
  Image* picture = timeView();
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(reddish(at(picture, 645, 365)));
  EXPECT_TRUE(reddish(at(picture, 1275, 715)));
  for (auto [x, y] : {std::pair{639, 500}, {1280, 500}, {900, 359}, {900, 720}, {0, 0}})
    EXPECT_EQ(at(picture, x, y), backdrop()) << x << "," << y;
  opFreeImage(picture);
}

TEST_F(PreviewBackground, PanRangesFollowTheFit) {
  useImage("square.png", "color=c=red:s=1000x1000", 1);
  // Fitted into 1920 x 1080 at 1080 x 1080, then grown to cover: 1920 x 1920.
  struct Case {
    int32_t fit;
    PanRange range;
    int16_t centreX, centreY;
  };
  for (const Case& k : {Case{1, {0, 0, 0, 840}, 0, 420}, Case{2, {0, 0, 0, 0}, 0, 0},
                        Case{3, {-1000, -1000, 1000, 1000}, 0, 0}}) {
    testState.composition.backgroundFit = k.fit;
    testState.composition.panX = testState.composition.panY = 77;
    const PanRange r = backgroundPanRange(&testState);
    EXPECT_EQ(r.minX, k.range.minX) << k.fit;
    EXPECT_EQ(r.minY, k.range.minY) << k.fit;
    EXPECT_EQ(r.maxX, k.range.maxX) << k.fit;
    EXPECT_EQ(r.maxY, k.range.maxY) << k.fit;
    centreBackgroundPan(&testState);
    EXPECT_EQ(testState.composition.panX, k.centreX) << k.fit;
    EXPECT_EQ(testState.composition.panY, k.centreY) << k.fit;
  }
  testState.composition.backgroundType = kBackgroundColour;
  const PanRange none = backgroundPanRange(&testState);
  EXPECT_EQ(none.maxY, 0);
}

TEST_F(PreviewBackground, APanoramaKeepsItsPanRangeInside16Bits) {
  // 8000 x 200 covers 1920 x 1080 at 43200 x 1080: 41280 pixels to pan.
  useImage("panorama.png", "color=c=red:s=8000x200", 1);
  const PanRange r = backgroundPanRange(&testState);
  EXPECT_EQ(r.maxX, 32767);
  EXPECT_EQ(r.maxY, 0);
  centreBackgroundPan(&testState);
  EXPECT_EQ(testState.composition.panX, 20640);
  EXPECT_EQ(testState.composition.panY, 0);
  // Zoomed out, the whole pan range is in reach of the preview and the image drawn.
  testState.editor.zoomedOut = 1;
  testState.composition.panX = 32767;
  Image* picture = timeView();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(testState.composition.panX, 32767);
  EXPECT_TRUE(reddish(at(picture, 480, 270)));
  opFreeImage(picture);
}

TEST_F(PreviewBackground, TileScaleRangesComeFromTheImageAgainstTheFrame) {
  struct Case {
    int32_t frameWidth, frameHeight;
    const char* size;
    int32_t min, max;
    uint32_t scaleBefore, scaleAfter;
  };
  const Case cases[] = {
      {720, 576, "360x288", 25, 400, 1000, 400},   // both percentages are 400
      {1920, 1080, "4000x100", 25, 96, 10, 25},    // under 1 in integers, 96 in doubles
      {1920, 1080, "7680x100", 25, 50, 100, 50},
      {720, 576, "7200x100", 20, 20, 100, 20},     // one tile twice the frame below 25
      {30, 30, "8000x2", 1, 1, 0, 1},              // never below 1
  };
  for (const Case& k : cases) {
    useFrame(k.frameWidth, k.frameHeight, 100);
    useImage(std::string("tile") + k.size + ".png", std::string("color=c=red:s=") + k.size, 3);
    testState.composition.tileScale = k.scaleBefore;
    updateTileScaleRange(&testState);
    EXPECT_EQ(testState.editor.tileScaleMin, k.min) << k.size;
    EXPECT_EQ(testState.editor.tileScaleMax, k.max) << k.size;
    EXPECT_EQ(testState.composition.tileScale, k.scaleAfter) << k.size;
  }
  testState.composition.backgroundType = kBackgroundColour;
  testState.composition.tileScale = 1000;
  updateTileScaleRange(&testState);
  EXPECT_EQ(testState.editor.tileScaleMin, 25);
  EXPECT_EQ(testState.editor.tileScaleMax, 400);
  EXPECT_EQ(testState.composition.tileScale, 1000u);
}

TEST_F(PreviewBackground, AClipThatCannotBeShownLeavesTheBackdrop) {
  colourLayer(kRedWord, 400, 400, 960, 540);
  select(nullptr);
  Composition& c = testState.composition;
  c.backgroundType = kBackgroundClip;
  hostSession().scenes = {{0x2001, "Gone", "media/missing.mkv", 0}};
  // A clip without a record: nothing drawn, the layers still are.
  c.backgroundClipId = 0x2999;
  Image* picture = timeView();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(at(picture, 10, 10), backdrop());
  EXPECT_EQ(at(picture, 400, 250), kRedWord);
  opFreeImage(picture);
  // A clip of no frames stops at the backdrop in the time view instead of looping, and
  // its reference frame cannot be had in the path view either.
  c.backgroundClipId = 0x2001;
  for (int32_t view : {2, 1}) {
    testState.editor.editorView = view;
    picture = view == 2 ? timeView() : composePathPreview(&testState, 0, 0);
    ASSERT_NE(picture, nullptr) << view;
    EXPECT_EQ(at(picture, 10, 10), backdrop()) << view;
    EXPECT_EQ(at(picture, 400, 250), backdrop()) << view;
    opFreeImage(picture);
  }
}

TEST_F(PreviewBackground, AMissingImageStopsAtTheBackgroundColour) {
  colourLayer(kRedWord, 400, 400, 960, 540);
  select(nullptr);
  Composition& c = testState.composition;
  c.backgroundType = kBackgroundImage;
  c.backgroundImageName = mediaName("/imagepool/none.png");
  c.backgroundFit = 1;
  const int32_t errors = hostSession().errorsLogged;
  Image* picture = timeView();
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(hostSession().errorsLogged, errors);
  EXPECT_EQ(at(picture, 400, 250), kBackground);
  opFreeImage(picture);
}

}  // namespace
