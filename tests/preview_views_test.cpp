// The editor's preview views: which layers the time and path views draw and in what
// order, the zoomed-out frame area, the panels the screen copy leaves alone, the drag
// underlay and the redraws on it, and the pictures released after every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/gx.h"
#include "host/ug.h"
#include "preview/overlays.h"
#include "preview/preview.h"
#include "splpath.h"
#include "support/preview_fixture.h"

namespace {

using PreviewViews = PreviewTest;

// The width of the run of `word` on row y around x.
int32_t runWidth(const Image* picture, int32_t x, int32_t y, uint32_t word) {
  // Rows follow each other without padding, so the width alone is the step from one row to the
  // next.
  const auto* row = static_cast<const uint32_t*>(picture->data) + y * picture->width;
  // Zero means that x itself has another colour, which a caller can tell from a run of one pixel.
  if (row[x] != word) return 0;
  int32_t left = x, right = x;
  while (left > 0 && row[left - 1] == word) --left;
  while (right + 1 < picture->width && row[right + 1] == word) ++right;
  return right - left + 1;
}

// Both ends of the range belong to it: frames 10 and 20 show the layer, 9 and 21 do not. The path
// view draws it even though the current frame is outside the range.
TEST_F(PreviewViews, ALayerOutsideItsRangeIsAbsentFromTheTimeViewOnly) {
  Layer* late = colourLayer(kRedWord, 400, 200, 960, 540);
  late->startFrame = 10;
  late->endFrame = 20;
  firstKey(late)->frame = 10;
  select(late);
  struct Case {
    int32_t view, frame;
    uint32_t centre;
  };
  for (const Case& k : {Case{2, 0, kBackground}, Case{2, 9, kBackground}, Case{2, 10, kRedWord},
                        Case{2, 20, kRedWord}, Case{2, 21, kBackground}, Case{1, 0, kRedWord}}) {
    testState.editor.editorView = k.view;
    Image* picture = k.view == 2 ? composeTimePreview(&testState, k.frame, 0)
                                 : composePathPreview(&testState, 0, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 960);
    EXPECT_EQ(picture->height, 540);
    // The centre is covered by the key handle; a point inside the box but off it.
    EXPECT_EQ(at(picture, 400, 250), k.centre) << "view " << k.view << " frame " << k.frame;
    opFreeImage(picture);
  }
}

// At half size the boxes span columns 350 to 550, 400 to 600 and 450 to 650. Column 500 therefore
// lies in all three, 560 in the green and blue ones, and 630 in the blue one alone, so each probe
// names the topmost layer there.
TEST_F(PreviewViews, TheFirstLayerOfTheListIsOnTopInBothViews) {
  colourLayer(kRedWord, 400, 400, 900, 540);
  colourLayer(kGreenWord, 400, 400, 1000, 540);
  colourLayer(kBlueWord, 400, 400, 1100, 540);
  select(nullptr);
  for (int32_t view : {1, 2}) {
    testState.editor.editorView = view;
    Image* picture = view == 2 ? composeTimePreview(&testState, 0, 0) : composePathPreview(&testState, 0, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(at(picture, 500, 270), kRedWord) << view;    // all three overlap
    EXPECT_EQ(at(picture, 560, 270), kGreenWord) << view;  // green and blue only
    EXPECT_EQ(at(picture, 630, 270), kBlueWord) << view;
    opFreeImage(picture);
  }
}

// The number is not read from the picture. Each label is compared pixel by pixel with one drawn
// alone by drawLayerNumber for the expected number, at the same box corner and on a picture of the
// same size.
TEST_F(PreviewViews, PathViewLabelsNumberTheLayersInListOrder) {
  testState.composition.showLayerNumbers = 1;
  std::vector<Layer*> layers = {colourLayer(kRedWord, 400, 300, 300, 300),
                                colourLayer(kGreenWord, 400, 300, 960, 300),
                                colourLayer(kBlueWord, 400, 300, 1600, 300)};
  // A layer too small for its label gets none.
  Layer* tiny = colourLayer(kRedWord, 20, 20, 960, 900);
  select(layers[0]);
  testState.editor.editorView = 1;
  Image* picture = composePathPreview(&testState, 0, 0);
  ASSERT_NE(picture, nullptr);
  // The label's green as the 5-6-5 buffer holds it: its low bits cut off.
  const uint32_t labelGround = ugRGB2YUV(0x68E878FFu);
  const int32_t w = ugConvertGadgetWidth(32);
  const int32_t h = ugGetFontHeightMonitor(ugGetDefaultMonitor()) + ugGetAddHeight() + 4;
  for (size_t i = 0; i < layers.size(); ++i) {
    const Layer* layer = layers[i];
    ASSERT_EQ(layer->boxValid, 1);
    const int32_t x0 = layer->boxCorners[0], y0 = layer->boxCorners[1];
    // The label drawn by itself with the number this layer should carry.
    Image* alone = opAllocImage(picture->width, picture->height, kImageYUVA, 0);
    gxSetImage(alone, kBackground, 0);
    drawLayerNumber(&testState, alone, layer, 0, 0, static_cast<int32_t>(i + 1), {400, 400});
    int32_t ground = 0, differing = 0;
    // Inside the margin that the current key box's dashes may cover.
    for (int32_t y = y0 + 8; y < y0 + h; ++y)
      for (int32_t x = x0 + 8; x < x0 + w; ++x) {
        ground += at(picture, x, y) == labelGround;
        differing += at(picture, x, y) != at(alone, x, y);
      }
    opFreeImage(alone);
    // Two pictures without any label would also agree with each other, so more than half of the
    // compared area must have the label's ground colour before the comparison below means
    // anything.
    EXPECT_GT(ground, (w - 8) * (h - 8) / 2) << "no label on layer " << i + 1;
    EXPECT_EQ(differing, 0) << "layer " << i + 1 << " carries another number";
  }
  // The box is only 10 x 10 preview pixels. A label would start at its top-left corner, so two
  // pixels in from there would show the label's ground.
  const int32_t tx = tiny->boxCorners[0], ty = tiny->boxCorners[1];
  EXPECT_NE(at(picture, tx + 2, ty + 2), labelGround);
  opFreeImage(picture);
}

// The path point's own width is 0 and must not be used; its size comes from the timed keys at
// frames 0 and 99, whose widths are 200 and 600. The point's frame is asked of pathPointFrame, not
// assumed, and must lie strictly between the two keys so that neither end's width can pass for an
// interpolated one.
TEST_F(PreviewViews, PathPointsTakeTheirSizeBetweenTheTimedKeysAtTheirFrame) {
  Layer* layer = addLayer(kSourceColour, 0);
  layer->fillColour = kRedWord;
  layer->endFrame = 99;
  struct KeySpec {
    int32_t kind;
    int16_t x;
    int32_t frame;
    int16_t width;
  };
  std::vector<Keyframe*> keys;
  for (const KeySpec& k : {KeySpec{kKeyTimed, 400, 0, 200}, KeySpec{kKeyPathPoint, 700, 0, 0},
                           KeySpec{kKeyTimed, 1520, 99, 600}}) {
    Keyframe* key = newKeyframe(testState.composition, layer);
    key->kind = k.kind, key->x = k.x, key->y = 540, key->frame = k.frame;
    key->width = k.width, key->height = 200;
    lstAddTail(&layer->keyframes, &key->link);
    keys.push_back(key);
  }
  select(layer, keys[1]);
  const int32_t f = pathPointFrame(layer, keys[1]);
  ASSERT_GT(f, 0);
  ASSERT_LT(f, 99);
  // The fraction is cut off: at frame 36 this would give 200 + 145 = 345.
  const int32_t width = 200 + static_cast<int32_t>(400.0 / 99 * f);
  testState.editor.editorView = 1;
  Image* picture = composePathPreview(&testState, 1, 0);  // the underlay: no overlays
  ASSERT_NE(picture, nullptr);
  // Drawn as the other layers are: the current one is left out of the underlay.
  EXPECT_EQ(at(picture, 350, 270), kBackground);
  opFreeImage(picture);
  picture = composePathPreview(&testState, 0, 0);
  ASSERT_NE(picture, nullptr);
  // All three keys stand on preview row 270, and so does the path between them. Row 300 is still
  // inside the layer, which reaches from 220 to 320, but clear of that line.
  const int32_t drawn = runWidth(picture, 350, 300, kRedWord);
  // The frame width is halved for the preview and then rounded up to an even number. A width of
  // 345 gives 172, which stays 172, while 346 gives 173 and is drawn 174 wide.
  EXPECT_EQ(drawn, (width / 2 + 1) / 2 * 2) << "path point at frame " << f;
  opFreeImage(picture);
}

class ZoomedOutPreview : public PreviewTest {
 protected:
  ZoomedOutPreview() : PreviewTest(1920, 1080) {}
};

// Here the preview has the frame's full 1920 x 1080, so a third of it is 640 x 360 with insets of
// 640 and 360. The right and bottom edges are exclusive: 1279 and 719 are the last column and row
// of the frame area, 1280 and 720 already the backdrop.
TEST_F(ZoomedOutPreview, TheFrameAreaIsAThirdOfThePreviewInItsMiddle) {
  testState.editor.zoomedOut = 1;
  Image* picture = composeTimePreview(&testState, 0, 0);
  ASSERT_NE(picture, nullptr);
  const PreviewGeometry& g = testState.previewGeometry;
  EXPECT_EQ(g.insetX, 640);
  EXPECT_EQ(g.insetY, 360);
  EXPECT_DOUBLE_EQ(g.scaleX, 3.0);
  EXPECT_DOUBLE_EQ(g.scaleY, 3.0);
  EXPECT_EQ(at(picture, 639, 500), backdrop());
  EXPECT_EQ(at(picture, 640, 360), kBackground);
  EXPECT_EQ(at(picture, 1279, 719), kBackground);
  EXPECT_EQ(at(picture, 1280, 719), backdrop());
  EXPECT_EQ(at(picture, 1279, 720), backdrop());
  opFreeImage(picture);
}

TEST_F(PreviewViews, APanelOverThePreviewKeepsItsPixels) {
  colourLayer(kRedWord, 1920, 1080, 960, 540);
  select(nullptr);
  UgPanel* panel = ugCreatePanel(screen, 100, 400, 300, 80, 256, 2048);
  ASSERT_NE(panel, nullptr);
  const UgRect r = rectOf(panel);
  std::vector<uint32_t> before;
  for (int32_t y = r.y; y < r.y + r.height; ++y)
    for (int32_t x = r.x; x < r.x + r.width; ++x) before.push_back(screenAt(x, y));
  // If the panel's area were all red beforehand, the comparison after the refresh would hold even
  // when the preview had been copied over it.
  ASSERT_NE(std::count(before.begin(), before.end(), shown(kRedWord)), static_cast<long>(before.size()));
  testState.editor.mainPanel = panel;
  refreshPreview(&testState);
  EXPECT_EQ(testState.editor.previewScreenX, 0);
  EXPECT_EQ(testState.editor.previewScreenY, 0);
  std::vector<uint32_t> after;
  for (int32_t y = r.y; y < r.y + r.height; ++y)
    for (int32_t x = r.x; x < r.x + r.width; ++x) after.push_back(screenAt(x, y));
  EXPECT_EQ(after, before);
  // One pixel outside each of the four sides must be red, so the area left alone is no larger than
  // the panel.
  EXPECT_EQ(screenAt(r.x - 1, r.y + 5), shown(kRedWord));
  EXPECT_EQ(screenAt(r.x + r.width, r.y + 5), shown(kRedWord));
  EXPECT_EQ(screenAt(r.x + 5, r.y - 1), shown(kRedWord));
  EXPECT_EQ(screenAt(r.x + 5, r.y + r.height), shown(kRedWord));
}

TEST_F(PreviewViews, PicturesAndPanelsPastTheScreenAreClipped) {
  // A picture larger than the screen is centred and cut; a panel rectangle reaching
  // past every edge protects only what lies on the screen.
  Image* picture = opAllocImage(1100, 700, kImageYUVA, 0);
  gxSetImage(picture, kRedWord, 0);
  const UgRect panel{-200, 500, 2000, 300};
  const uint32_t under = screenAt(480, 530);
  // The pixel must not be red already, or finding it unchanged later would prove nothing.
  ASSERT_NE(under, shown(kRedWord));
  showPreview(&testState, picture, &panel);
  // showPreview leaves the picture with its caller, unlike redrawDraggedLayer, which is handed a
  // clone in the tests below that the caller does not free.
  opFreeImage(picture);
  // The offsets are half of what the screen lacks: (960 - 1100) / 2 = -70 and (540 - 700) / 2 =
  // -80. The panel starts at row 500, so row 499 is the last one drawn and row 530 keeps its old
  // content.
  EXPECT_EQ(testState.editor.previewScreenX, -70);
  EXPECT_EQ(testState.editor.previewScreenY, -80);
  EXPECT_EQ(screenAt(0, 0), shown(kRedWord));
  EXPECT_EQ(screenAt(959, 499), shown(kRedWord));
  EXPECT_EQ(screenAt(480, 530), under);
}

TEST_F(PreviewViews, TheUnderlayLacksTheCurrentLayerAndEachRedrawStartsAfresh) {
  Layer* other = colourLayer(kGreenWord, 200, 200, 300, 300);
  Layer* dragged = colourLayer(kRedWord, 200, 200, 960, 540);
  (void)other;
  for (int32_t view : {2, 1}) {
    testState.editor.editorView = view;
    // The redraws of the view before left the key at 1500, so it goes back to the start position
    // that the checks below expect.
    firstKey(dragged)->x = 960;
    select(dragged);
    Image* underlay = composeDragUnderlay(&testState);
    ASSERT_NE(underlay, nullptr);
    // No layer picture, handle or key box where the current layer stands.
    for (int32_t y = 200; y < 340; y += 3)
      for (int32_t x = 400; x < 560; x += 3) ASSERT_EQ(at(underlay, x, y), kBackground) << x << "," << y;
    EXPECT_EQ(at(underlay, 150, 150), kGreenWord);
    for (int16_t x : {1200, 1500}) {
      firstKey(dragged)->x = x;
      // The key's x was written directly, so the paths still hold the old position until they are
      // rebuilt.
      rebuildAllPaths(&testState);
      // Each redraw gets its own clone. Drawing into the underlay itself would leave the layer's
      // last position in it for the next redraw.
      redrawDraggedLayer(&testState, opCloneImage(underlay, 0), 0);
      // The probe is 40 pixels left of the layer's centre, inside its box of 100 pixels but away
      // from the handle in the middle.
      EXPECT_EQ(screenAt(x / 2 - 40, 230), shown(kRedWord)) << view;
      EXPECT_EQ(screenAt(480 - 40, 230), shown(kBackground)) << "the start is left behind, view " << view;
      // On the second redraw the layer stands around column 750, so column 560, red after the
      // first redraw, must show the background again.
      if (x == 1500) {
        EXPECT_EQ(screenAt(600 - 40, 230), shown(kBackground)) << view;
      }
    }
    opFreeImage(underlay);
  }
}

// The box is 100 x 100 in the preview and the frozen picture only 8 x 8. Finding blue at (500,
// 300), well away from both the centre and the corner of the box, shows that the picture is
// stretched over the whole box. The green layer must keep its own colour.
TEST_F(PreviewViews, TheFrozenDragPictureStandsInForTheCurrentLayerOnly) {
  Layer* other = colourLayer(kGreenWord, 200, 200, 300, 300);
  Layer* dragged = colourLayer(kRedWord, 200, 200, 960, 540);
  (void)other;
  select(dragged);
  testState.editor.dragSourcePicture = opAllocImage(8, 8, kImageYUVA, 0);
  gxSetImage(testState.editor.dragSourcePicture, kBlueWord, 0);
  for (int32_t view : {2, 1}) {
    testState.editor.editorView = view;
    Image* picture = view == 2 ? composeTimePreview(&testState, 0, 0) : composePathPreview(&testState, 0, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(at(picture, 150, 150), kGreenWord) << view;
    EXPECT_EQ(at(picture, 500, 300), kBlueWord) << view;
    opFreeImage(picture);
  }
}

// The box spans columns 380 to 580 and rows 170 to 370. The first probe lies 20 columns and 30
// rows inside it, clear of the outline.
TEST_F(PreviewViews, TheFastVariantDrawsBoxesNotPictures) {
  Layer* layer = colourLayer(kRedWord, 400, 400, 960, 540);
  select(layer);
  Image* picture = composeFastPreview(&testState, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(at(picture, 400, 200), kBackground);  // inside: no picture
  // The box's outline starts at its top-left corner with white dashes.
  EXPECT_EQ(at(picture, 380, 170), ugRGB2YUV(0xFFFFFFFFu));
  opFreeImage(picture);
}

// The remainders by 2, 3 and 5 meet in every combination within 30 rounds, so each view is
// refreshed with the time slider held and free, zoomed out and not. The second key is current in
// every fourth round, which always falls on the path view. Frames run up to 87, inside the path
// that ends at 99.
TEST_F(PreviewViews, NothingIsLeftAllocatedAfterALongRunOfCalls) {
  Layer* current = colourLayer(kRedWord, 300, 200, 900, 500);
  // An empty image name makes this layer's picture fail to load, so the release of everything else
  // is also checked on the path that handles an error.
  Layer* missing = standingLayer(kSourceStill, 200, 200, 300, 300);  // its still is gone
  missing->imageName = TxName{};
  Layer* boxed = colourLayer(kGreenWord, 200, 200, 1500, 700);
  boxed->showPicture = 0;
  Keyframe* second = newKeyframe(testState.composition, current);
  second->frame = 99, second->x = 1400;
  lstAddTail(&current->keyframes, &second->link);
  select(current);
  testState.composition.fastPreview = 1;
  UgPanel* panel = ugCreatePanel(screen, 0, 440, 960, 100, 256, 2048);
  testState.editor.mainPanel = panel;
  const int32_t errors = hostSession().errorsLogged;
  for (int round = 0; round < 30; ++round) {
    testState.editor.editorView = 1 + round % 2;
    testState.editor.timeSliderHeld = round % 3 == 0 ? 1 : 0;
    testState.editor.zoomedOut = round % 5 == 0 ? 1 : 0;
    testState.composition.currentFrame = round * 3;
    testState.composition.currentKeyframe = round % 4 == 0 ? second : firstKey(current);
    refreshPreview(&testState);
    refreshBackgroundPreview(&testState);
    Image* underlay = composeDragUnderlay(&testState);
    ASSERT_NE(underlay, nullptr);
    redrawDraggedLayer(&testState, opCloneImage(underlay, 0), round % 2);
    opFreeImage(underlay);
    // The fast preview belongs to the caller, who frees it at once.
    opFreeImage(composeFastPreview(&testState, round));
  }
  // Without new errors the failing layer would not have been reached, and the count of live images
  // below would say nothing about that case.
  EXPECT_GT(hostSession().errorsLogged, errors);  // the missing still, every time
  EXPECT_EQ(hostSession().liveImages, liveAtStart);
}

}  // namespace
