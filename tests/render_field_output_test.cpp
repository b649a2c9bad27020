// The pictures handed to the host: the background by its kind and fit, the layers from
// the last to the first on their frames only, and the host's preview with its outlines.
#include <gtest/gtest.h>

#include <vector>

#include "core/session.h"
#include "host/gx.h"
#include "host/tx.h"
#include "host/ug.h"
#include "media/clip_frames.h"
#include "model/layers.h"
#include "montavo3.h"
#include "operator.h"
#include "render/field_output.h"
#include "render/outline.h"
#include "support/media_files.h"
#include "support/pattern_frame.h"
#include "support/render_fixture.h"
#include "support/test_home.h"

namespace {

constexpr uint32_t kGrey = 0x808080FFu;
constexpr uint32_t kWhite = 0xEB8080FFu;
constexpr uint32_t kRed = 0x515AF0FFu;

uint32_t at(const Image* p, int x, int y) { return static_cast<const uint32_t*>(p->data)[y * p->width + x]; }

class FieldOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    home = freshTestHome();
    useFrame(64, 36, 30);
    testState.render.playbackMode = 1;
    testState.module.hostPreviewWidth = 64;
    testState.module.hostPreviewHeight = 36;
    testState.composition.backgroundType = kBackgroundColour;
    testState.composition.backgroundColour = kGrey;
    startImages = hostSession().liveImages;
  }
  void TearDown() override {
    EXPECT_EQ(hostSession().liveImages, startImages);
    resetOperatorState(&testState);
  }
  // A still picture of one colour in the image pool, and that colour as the host reads it.
  uint32_t stillOf(const std::string& relative, const char* colour, const char* size, TxName* name) {
    EXPECT_TRUE(makeMedia(home + relative, std::string("color=c=") + colour + ":s=" + size));
    *name = mediaName(relative);
    Image* image = txGetOpImage(name, kImageYUVA, 0);
    const uint32_t word = image ? wordsOf(image)[0] : 0;
    opFreeImage(image);
    return word;
  }

  std::string home;
  int64_t startImages = 0;
};

TEST_F(FieldOutput, TheFirstLayerOfTheListEndsOnTop) {
  colourLayer(kRed, 20, 10, 30, 18);
  colourLayer(kWhite, 20, 10, 40, 18);
  Image* frame = renderFrame(&testState, 0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width, 64);
  EXPECT_EQ(frame->height, 36);
  EXPECT_EQ(at(frame, 35, 18), kRed);    // where both lie
  EXPECT_EQ(at(frame, 45, 18), kWhite);  // the second alone
  EXPECT_EQ(at(frame, 5, 5), kGrey);
  opFreeImage(frame);
}

TEST_F(FieldOutput, LayersShowFromTheirStartFrameToTheirEndFrame) {
  Layer* layer = colourLayer(kRed, 20, 10, 32, 18);
  layer->startFrame = 3;
  layer->endFrame = 5;
  for (uint32_t field = 4; field < 14; ++field) {
    Image* frame = renderFrame(&testState, field);
    ASSERT_NE(frame, nullptr);
    const bool visible = field / 2 >= 3 && field / 2 <= 5;
    EXPECT_EQ(at(frame, 32, 18), visible ? kRed : kGrey) << "field " << field;
    opFreeImage(frame);
  }
}

TEST_F(FieldOutput, BackgroundClipLoopsAndIsCopiedWhole) {
  hostSession().scenes = {{0x4001, "Checker", "pattern:checker", 10}};
  testState.composition.backgroundType = kBackgroundClip;
  testState.composition.backgroundClipId = 0x4001;
  const struct {
    uint32_t field;
    int32_t clipFrame;
  } cases[] = {{0, 0}, {5, 2}, {19, 9}, {20, 0}, {25, 2}, {59, 9}};
  for (const auto& c : cases) {
    Image* frame = renderFrame(&testState, c.field);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(patternFrameNumber(frame), c.clipFrame) << "field " << c.field;
    const uint32_t* clip = mediaClipFrame("pattern:checker", c.clipFrame, 64, 36);
    EXPECT_EQ(wordsOf(frame), std::vector<uint32_t>(clip, clip + 64 * 36));
    opFreeImage(frame);
  }
  // A clip that left the project leaves the layers on a transparent picture (host
  // pictures come uncleared, and the frames freed above hold the checker).
  testState.composition.backgroundClipId = 0x4999;
  colourLayer(kRed, 20, 10, 32, 18);
  Image* frame = renderFrame(&testState, 0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(at(frame, 32, 18), kRed);
  EXPECT_EQ(at(frame, 0, 0), kTransparentBlack);
  EXPECT_EQ(at(frame, 63, 35), kTransparentBlack);
  opFreeImage(frame);
}

TEST_F(FieldOutput, HostVideoBackgroundIsTheEditUnderTheEffect) {
  hostSession().scenes = {{0x4001, "Checker", "pattern:checker", 30}};
  hostSession().storyboard = {{0x4001}};
  testState.composition.backgroundType = kBackgroundHostVideo;
  testState.composition.effectStartFrame = 5;
  Image* frame = renderFrame(&testState, 2 * 3);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(patternFrameNumber(frame), 8);
  opFreeImage(frame);
  // Past the edit there is no video: the picture comes back transparent, without layers.
  colourLayer(kRed, 20, 10, 32, 18);
  frame = renderFrame(&testState, 2 * 40);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(wordsOf(frame), std::vector<uint32_t>(64 * 36, kTransparentBlack));
  opFreeImage(frame);
}

TEST_F(FieldOutput, UnreadableBackgroundPictureGivesNoPicture) {
  testState.composition.backgroundType = kBackgroundImage;
  testState.composition.backgroundImageName = mediaName("/imagepool/missing.png");
  const int errors = hostSession().errorsLogged;
  EXPECT_EQ(renderFrame(&testState, 0), nullptr);
  EXPECT_GT(hostSession().errorsLogged, errors);
}

TEST_F(FieldOutput, FilledImagePanIsClampedAndWrittenBack) {
  // 96 x 36 frame pixels on a 64 x 36 preview of a 128 x 72 frame: 48 x 18, fitted to
  // 64 x 24, covering at 96 x 36, so the pan may reach 32 output pixels.
  useFrame(128, 72, 30);
  testState.composition.backgroundType = kBackgroundImage;
  testState.composition.backgroundFit = 1;
  const uint32_t colour = stillOf("/imagepool/wide.png", "red", "96x36",
                                  &testState.composition.backgroundImageName);
  struct Case {
    int16_t panX, panY, wantX, wantY;
  };
  const Case cases[] = {{100, -5, 64, 0}, {20, 0, 20, 0}, {-30, 40, 0, 0}};
  for (const Case& c : cases) {
    testState.composition.panX = c.panX;
    testState.composition.panY = c.panY;
    Image* picture = renderPreviewPicture(&testState, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(testState.composition.panX, c.wantX) << c.panX;
    EXPECT_EQ(testState.composition.panY, c.wantY) << c.panY;
    EXPECT_EQ(wordsOf(picture), std::vector<uint32_t>(64 * 36, colour));
    opFreeImage(picture);
  }
}

TEST_F(FieldOutput, TilesCoverThePictureFromColumnZero) {
  testState.composition.backgroundType = kBackgroundImage;
  testState.composition.backgroundFit = 3;
  testState.composition.tileScale = 100;
  const uint32_t colour = stillOf("/imagepool/tile.png", "red", "10x6",
                                  &testState.composition.backgroundImageName);
  ASSERT_NE(colour, kGrey);
  for (const int16_t pan : {0, 7, -13, 100, -100}) {
    testState.composition.panX = pan;
    testState.composition.panY = static_cast<int16_t>(-pan);
    Image* frame = renderFrame(&testState, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(wordsOf(frame), std::vector<uint32_t>(64 * 36, colour)) << "pan " << pan;
    opFreeImage(frame);
  }
  // Half-size tiles of a 20 x 12 image are 10 x 6 as well.
  testState.composition.tileScale = 50;
  stillOf("/imagepool/tile2.png", "red", "20x12", &testState.composition.backgroundImageName);
  Image* frame = renderFrame(&testState, 0);
  EXPECT_EQ(wordsOf(frame), std::vector<uint32_t>(64 * 36, colour));
  opFreeImage(frame);
}

TEST_F(FieldOutput, StretchedImageFillsThePicture) {
  testState.composition.backgroundType = kBackgroundImage;
  testState.composition.backgroundFit = 2;
  const uint32_t colour = stillOf("/imagepool/small.png", "red", "16x8",
                                  &testState.composition.backgroundImageName);
  Image* frame = renderFrame(&testState, 0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(wordsOf(frame), std::vector<uint32_t>(64 * 36, colour));
  opFreeImage(frame);
}

class PreviewOutlines : public FieldOutput {
 protected:
  void SetUp() override {
    FieldOutput::SetUp();
    setOverlayMetrics(&testState.overlay, 800);  // dots of 2 pixels
    hostSession().scenes = {{0x4001, "Checker", "pattern:checker", 30}};
    // 20 x 10 boxes: the current one's right edge is column 21, the other's column 51.
    current = standingLayer(kSourceClip, 20, 10, 12, 18);
    current->sourceClipId = 0x4001;
    other = standingLayer(kSourceClip, 20, 10, 42, 18);
    other->sourceClipId = 0x4001;
    testState.composition.currentLayer = current;
  }
  Layer* current = nullptr;
  Layer* other = nullptr;
  const uint32_t white = ugRGB2YUV(0xFFFFFFFF);
  const uint32_t blue = ugRGB2YUV(0x0000FFFF);
  const uint32_t black = ugRGB2YUV(0x000000FF);
};

TEST_F(PreviewOutlines, ModeTwoOutlinesEveryLayerAndFetchesNothing) {
  testState.render.playbackMode = 2;
  Image* picture = renderPreviewPicture(&testState, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(hostSession().fieldsRead, 0);
  // Top edges start white; the right edges are the second dash: blue for the current
  // layer, black for the other.
  EXPECT_EQ(at(picture, 2, 13), white);
  EXPECT_EQ(at(picture, 21, 18), blue);
  EXPECT_EQ(at(picture, 51, 18), black);
  EXPECT_EQ(at(picture, 12, 18), kGrey);  // outlines only
  opFreeImage(picture);
}

TEST_F(PreviewOutlines, ModeOneDrawsTheCurrentLayerAndOutlinesTheOthersInBlue) {
  Image* picture = renderPreviewPicture(&testState, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(hostSession().fieldsRead, 2);  // the current layer's clip frame only
  EXPECT_NE(at(picture, 12, 18), kGrey);
  EXPECT_EQ(at(picture, 51, 18), blue);
  EXPECT_EQ(at(picture, 42, 18), kGrey);
  opFreeImage(picture);
}

TEST_F(PreviewOutlines, TurnedAndBorderedOutlines) {
  testState.render.playbackMode = 2;
  Keyframe* key = firstKey(current);
  key->width = 40, key->height = 20, key->x = 32, key->y = 18, key->angle = 30;
  lstRemove(&testState.composition.layers, &other->link);
  freeLayer(other);
  Image* picture = renderPreviewPicture(&testState, 0);
  ASSERT_NE(picture, nullptr);
  // The four sides are drawn, no diagonal: the centre stays clear, the middle of each
  // side is drawn.
  EXPECT_EQ(at(picture, 32, 18), kGrey);
  int16_t w = 40, h = 20, corners[8];
  rotatedBoxCorners(&w, &h, -30.0, corners);
  const int pairs[4][2] = {{0, 2}, {2, 3}, {3, 1}, {1, 0}};  // TL-TR, TR-BR, BR-BL, BL-TL
  for (const auto& p : pairs) {
    const int mx = 32 + (corners[2 * p[0]] + corners[2 * p[1]]) / 2;
    const int my = 18 + (corners[2 * p[0] + 1] + corners[2 * p[1] + 1]) / 2;
    bool drawn = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) drawn = drawn || at(picture, mx + dx, my + dy) != kGrey;
    EXPECT_TRUE(drawn) << "side " << p[0] << "-" << p[1] << " near " << mx << "," << my;
  }
  opFreeImage(picture);
  // A 10 % border on 40 x 20 adds 2 on each side: the box is 44 x 24, from (10, 6).
  key->angle = 0;
  current->borderOn = 1;
  current->borderWidth = 10;
  picture = renderPreviewPicture(&testState, 0);
  EXPECT_EQ(at(picture, 10, 6), white);
  EXPECT_EQ(at(picture, 12, 8), kGrey);
  opFreeImage(picture);
}

TEST_F(FieldOutput, TheEntryPointHandsOverFieldsOfBothForms) {
  colourLayer(kRed, 20, 10, 32, 18);
  std::vector<Image*> handed;
  hostSession().outputSink = [&](Image* image) { handed.push_back(image); };
  OperatorContext context{};
  context.action = kActionRenderField;
  context.fieldNumber = 1;
  context.flags = kFlagFieldParity;
  ASSERT_EQ(OperatorAction(&context), 0);
  context.flags = kFlagPreviewSize;
  ASSERT_EQ(OperatorAction(&context), 0);
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[0]->width, 64);
  EXPECT_EQ(handed[0]->height, 18);  // one field of the full frame
  EXPECT_EQ(at(handed[0], 32, 9), kRed);
  EXPECT_EQ(handed[1]->height, 36);  // the preview picture as it is
  for (Image* image : handed) opFreeImage(image);
  // The box covers frame rows 13 to 22, its top on an odd row. The odd rows (parity
  // 1) hold 13, 15, .. 21, field rows 6 to 10; the even rows 14, 16, .. 22, field rows
  // 7 to 11. A field cut from the wrong rows moves the box by one row.
  handed.clear();
  for (const int parity : {1, 0}) {
    SCOPED_TRACE("parity " + std::to_string(parity));
    context.flags = parity ? kFlagFieldParity : 0;
    ASSERT_EQ(OperatorAction(&context), 0);
    ASSERT_EQ(handed.size(), 1u);
    ASSERT_EQ(handed[0]->height, 18);
    for (int y = 0; y < 18; ++y)
      EXPECT_EQ(at(handed[0], 32, y), y >= 7 - parity && y <= 11 - parity ? kRed : kGrey) << "field row " << y;
    opFreeImage(handed[0]);
    handed.clear();
  }
  hostSession().outputSink = nullptr;
  context.action = kActionEndRender;  // releases the frame kept for the other field
  ASSERT_EQ(OperatorAction(&context), 0);
}

// A progressive frame is asked for twice with one field number, once for each parity:
// the second field is cut from the frame composed for the first. A frame that takes an
// animation's next image is composed again, so that the animation moves on as before.
TEST_F(FieldOutput, TheOtherFieldOfAFrameIsCutFromTheFrameComposedOnce) {
  hostSession().scenes = {{0x4001, "Checker", "pattern:checker", 30}};
  standingLayer(kSourceClip, 20, 10, 32, 18)->sourceClipId = 0x4001;
  std::vector<Image*> handed;
  hostSession().outputSink = [&](Image* image) { handed.push_back(image); };
  OperatorContext context{};
  context.action = kActionRenderField;
  const auto ask = [&](uint32_t field, int parity) {
    context.fieldNumber = field;
    context.flags = parity ? kFlagFieldParity : 0;
    const int32_t read = hostSession().fieldsRead;
    EXPECT_EQ(OperatorAction(&context), 0);
    return hostSession().fieldsRead > read;  // whether the frame was composed for it
  };
  struct Ask {
    uint32_t field;
    int parity;
    bool composed;
  };
  const Ask asks[] = {{0, 0, true}, {0, 1, false}, {0, 1, false}, {2, 1, true}, {2, 0, false},
                      {3, 0, true}, {2, 1, true}};
  for (const Ask& a : asks) EXPECT_EQ(ask(a.field, a.parity), a.composed) << "field " << a.field << " parity " << a.parity;
  // The fields cut from the kept frame are those of a frame composed anew.
  ASSERT_EQ(handed.size(), std::size(asks));
  Image* frame = renderFrame(&testState, 2);
  ASSERT_NE(frame, nullptr);
  for (const int i : {3, 4}) {
    Image* field = opMakeField(frame, 0, asks[i].parity);
    EXPECT_EQ(wordsOf(handed[i]), wordsOf(field)) << "ask " << i;
    opFreeImage(field);
  }
  opFreeImage(frame);
  // Another frame size composes again at the new size.
  useFrame(128, 72, 30);
  EXPECT_TRUE(ask(2, 0));
  EXPECT_EQ(handed.back()->height, 36);
  // With an animation layer on, each field takes the next image.
  EXPECT_TRUE(makeMedia(home + "/anim/count.gif", "testsrc=size=32x18:rate=25", "-frames:v 7"));
  Layer* anim = standingLayer(kSourceAnim, 32, 18, 64, 36);
  anim->animName = mediaName("/anim/count.gif");
  openAnimHandles(2);
  EXPECT_TRUE(ask(4, 0));
  EXPECT_TRUE(ask(4, 1));
  context.action = kActionEndRender;
  ASSERT_EQ(OperatorAction(&context), 0);
  hostSession().outputSink = nullptr;
  for (Image* image : handed) opFreeImage(image);
}

}  // namespace
