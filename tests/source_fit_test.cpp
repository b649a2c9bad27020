// Crops and sizes fitted to a layer's source, and the crop requester.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "caption/text_picture.h"
#include "core/session.h"
#include "gui/gui_host.h"
#include "model/source_fit.h"
#include "montavo3.h"
#include "support/composition_fixture.h"
#include "support/key_fixture.h"
#include "support/media_files.h"
#include "support/test_home.h"

namespace {

// Exercises fitCropToSource, fitSizeToSource, sourceSize and cropRequest on layers built per test,
// with a 720 x 576 frame and the shared testState. A test typically writes a crop into a layer's
// first key, makes one call, then checks both the return value and what the key holds afterwards.
// Tests of the requester queue its answer before making the request. Several end by checking that
// no image is still live and no error was logged.
class SourceFit : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    useFrame(720, 576, 100);
  }
  // GoogleTest also runs this after a failed ASSERT, so testState is reset even when a test stops
  // halfway.
  void TearDown() override { resetOperatorState(&testState); }
};

// Edges are inclusive pixel positions: right - left + 1 is the width, so {0, 0, 99, 199} covers
// 100 x 200.
struct Crop {
  int16_t left, top, right, bottom;
};

void setCrop(Keyframe* key, Crop crop) {
  key->cropLeft = crop.left;
  key->cropTop = crop.top;
  key->cropRight = crop.right;
  key->cropBottom = crop.bottom;
}

// Brace initialisation refuses narrowing, so this stops compiling if the key's crop fields become
// wider than int16_t.
Crop cropOf(const Keyframe* key) { return {key->cropLeft, key->cropTop, key->cropRight, key->cropBottom}; }

bool operator==(Crop a, Crop b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Four times -1 stands for no crop; a rejected crop is reset to this value, and a crop covering
// the whole picture is stored as it by the requester.
constexpr Crop kWhole{-1, -1, -1, -1};

// With inclusive edges, 719 and 575 are the last valid column and row. One step beyond on either
// axis resets all four edges, not just the offending one.
TEST_F(SourceFit, CropOfAClipIsKeptInsideTheFrameAndResetOutside) {
  struct Case {
    Crop crop;
    int32_t result;
    Crop after;
  };
  const Case cases[] = {
      {kWhole, 0, kWhole},
      {{0, 0, 719, 575}, 0, {0, 0, 719, 575}},
      {{10, 20, 720, 300}, -1, kWhole},
      {{10, 20, 300, 576}, -1, kWhole},
  };
  Layer* layer = layerWithKeys(kSourceClip, 0, 99, {0});
  for (const Case& c : cases) {
    setCrop(firstKey(layer), c.crop);
    EXPECT_EQ(fitCropToSource(&testState, layer, firstKey(layer)), c.result);
    EXPECT_TRUE(cropOf(firstKey(layer)) == c.after) << c.crop.right << ", " << c.crop.bottom;
  }
}

// The crop {0, 0, 10, 10} would fit inside the frame, so the -1 comes from the lack of a source
// size and not from the bounds.
TEST_F(SourceFit, CropWithoutASourceSizeBecomesTheWholeSource) {
  Layer* colour = layerWithKeys(kSourceColour, 0, 99, {0});
  setCrop(firstKey(colour), {0, 0, 10, 10});
  EXPECT_EQ(fitCropToSource(&testState, colour, firstKey(colour)), -1);
  EXPECT_TRUE(cropOf(firstKey(colour)) == kWhole);
  // An image that cannot be read has no size either.
  Layer* still = layerWithKeys(kSourceStill, 0, 99, {0});
  setCrop(firstKey(still), {0, 0, 10, 10});
  EXPECT_EQ(fitCropToSource(&testState, still, firstKey(still)), -1);
  EXPECT_TRUE(cropOf(firstKey(still)) == kWhole);
}

TEST_F(SourceFit, SizeOfAClipKeyFollowsTheFrameOrTheCrop) {
  struct Case {
    Crop crop;
    int16_t width, height;
  };
  const Case cases[] = {
      {kWhole, 240, 192},
      {{0, 0, 99, 199}, 96, 192},   // 100 x 200 fitted into 240 x 192
      {{0, 0, 148, 99}, 240, 160},  // 149 x 100 gives a height of 161, lowered
  };
  Layer* layer = layerWithKeys(kSourceClip, 0, 99, {0});
  for (const Case& c : cases) {
    Keyframe* key = firstKey(layer);
    // The fit writes its result into the key, so the 240 x 192 box is restored for each case.
    // Otherwise the third case would start from the 96 x 192 left by the second.
    key->width = 240;
    key->height = 192;
    setCrop(key, c.crop);
    EXPECT_EQ(fitSizeToSource(&testState, layer, key), 0);
    EXPECT_EQ(key->width, c.width);
    EXPECT_EQ(key->height, c.height);
  }
}

// Grey binary PPM pictures in the media library.
TxName writePicture(const std::string& path, int width, int height) {
  // P6 stores three bytes per pixel, so the body is 3 * width * height bytes, each 0x80 for mid
  // grey.
  writeHomeFile(path, "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
                          std::string(static_cast<size_t>(3 * width * height), '\x80'));
  return mediaName(path);
}

TEST_F(SourceFit, ImagesAndAnimationsAreMeasuredByTheirPictures) {
  Layer* still = layerWithKeys(kSourceStill, 0, 99, {0});
  still->imageName = writePicture("/imagepool/wide.ppm", 300, 100);
  Layer* anim = layerWithKeys(kSourceAnim, 0, 99, {0});
  anim->animName = writePicture("/imagepool/walk_0001.ppm", 6, 4);
  // The second picture has another size on purpose: the 6 x 4 expected below shows that the
  // picture named by the layer decides.
  writePicture("/imagepool/walk_0002.ppm", 10, 10);

  SourceSize size{};
  ASSERT_EQ(sourceSize(&testState, still, &size), 0);
  EXPECT_EQ(size.width, 300);
  EXPECT_EQ(size.height, 100);
  ASSERT_EQ(sourceSize(&testState, anim, &size), 0);
  EXPECT_EQ(size.width, 6);
  EXPECT_EQ(size.height, 4);

  Keyframe* key = firstKey(still);
  setCrop(key, {0, 0, 299, 99});
  EXPECT_EQ(fitCropToSource(&testState, still, key), 0);
  // Column 300 is one past the last column of a picture 300 wide, so the crop is reset. The size
  // fit below then works on the whole 300 x 100: width 240 gives height 240 * 100 / 300 = 80.
  setCrop(key, {0, 0, 300, 99});
  EXPECT_EQ(fitCropToSource(&testState, still, key), -1);
  EXPECT_TRUE(cropOf(key) == kWhole);
  EXPECT_EQ(fitSizeToSource(&testState, still, key), 0);
  EXPECT_EQ(key->width, 240);
  EXPECT_EQ(key->height, 80);
  // Measuring must release whatever pictures it loaded.
  EXPECT_EQ(hostSession().liveImages, 0);
  EXPECT_EQ(hostSession().errorsLogged, 0);
}

TEST_F(SourceFit, ColourAreasStopKeepingAnAspect) {
  Layer* colour = layerWithKeys(kSourceColour, 0, 99, {0});
  firstKey(colour)->keepAspect = 1;
  EXPECT_EQ(fitSizeToSource(&testState, colour, firstKey(colour)), 0);
  EXPECT_EQ(firstKey(colour)->keepAspect, 0);
  EXPECT_EQ(firstKey(colour)->width, 240);
  EXPECT_EQ(firstKey(colour)->height, 192);
}

TEST_F(SourceFit, TextKeyTakesTheHeightOfItsTextAtItsWidth) {
  Layer* text = layerWithKeys(kSourceText, 0, 99, {0});
  Keyframe* key = firstKey(text);
  // The expected height comes from drawing the same text at the key's width of 240, so the test
  // does not depend on font metrics. It is then lowered to an even number, as the fit does.
  Image* picture = makeTextPicture(text, 240, 1, 720, nullptr);
  ASSERT_NE(picture, nullptr);
  const int32_t expected = picture->height - picture->height % 2;
  opFreeImage(picture);
  EXPECT_EQ(fitSizeToSource(&testState, text, key), 0);
  EXPECT_EQ(key->width, 240);
  EXPECT_EQ(key->height, expected);

  // An empty text draws nothing: the key stays.
  text->captionText[0] = 0;
  // The fit above changed the height, so a known value is put back to show that the failing call
  // leaves it alone.
  key->height = 192;
  EXPECT_EQ(fitSizeToSource(&testState, text, key), -1);
  EXPECT_EQ(key->height, 192);
  EXPECT_GE(hostSession().errorsLogged, 1);
}

// No answer is queued here: the request returns 0 and leaves the key uncropped without logging an
// error.
TEST_F(SourceFit, ColourAndTextLayersHaveNothingToCrop) {
  for (int32_t type : {kSourceColour, kSourceText}) {
    Layer* layer = layerWithKeys(type, 0, 99, {0});
    EXPECT_EQ(cropRequest(&testState, layer, firstKey(layer)), 0);
    EXPECT_TRUE(cropOf(firstKey(layer)) == kWhole);
  }
  EXPECT_EQ(hostSession().errorsLogged, 0);
}

struct CropAnswer {
  const char* why;
  Crop before;
  std::vector<std::string> answer;  // a verb and its words for the requester
  // 1 when the key's crop changed, 0 when it stayed the same, whether by cancelling, confirming or
  // choosing an equal crop.
  int32_t result;
  Crop after;
};

// The words after "crop" are left, top, width and height, while the key stores inclusive edges. In
// the odd case 11, 5, 101, 51 is lowered to 10, 4, 100, 50, which gives right 10 + 100 - 1 = 109
// and bottom 4 + 50 - 1 = 53.
TEST_F(SourceFit, CropRequesterAnswers) {
  const CropAnswer cases[] = {
      {"whole picture", {10, 10, 109, 59}, {"crop", "0", "0", "300", "100"}, 1, kWhole},
      {"odd values lowered", kWhole, {"crop", "11", "5", "101", "51"}, 1, {10, 4, 109, 53}},
      {"same crop again", {10, 4, 109, 53}, {"crop", "10", "4", "100", "50"}, 0, {10, 4, 109, 53}},
      // OK on what the requester was given: the key's own crop comes back.
      {"confirmed as given", {10, 10, 109, 59}, {"ok"}, 0, {10, 10, 109, 59}},
      {"cancelled", {10, 10, 109, 59}, {"cancel"}, 0, {10, 10, 109, 59}},
  };
  Layer* layer = layerWithKeys(kSourceStill, 0, 99, {0});
  layer->imageName = writePicture("/imagepool/wide.ppm", 300, 100);
  for (const CropAnswer& c : cases) {
    setCrop(firstKey(layer), c.before);
    // The first string is the verb and the rest are its words, so each case needs at least one
    // string.
    guiQueueAnswer(c.answer[0], {c.answer.begin() + 1, c.answer.end()});
    EXPECT_EQ(cropRequest(&testState, layer, firstKey(layer)), c.result) << c.why;
    EXPECT_TRUE(cropOf(firstKey(layer)) == c.after) << c.why;
  }
  EXPECT_EQ(hostSession().liveImages, 0);
}

TEST_F(SourceFit, ClipIsCroppedOnItsReferenceFrame) {
  hostSession().scenes.push_back({0x1001, "Bars", "pattern:bars", 50});
  Layer* layer = layerWithKeys(kSourceClip, 0, 99, {0});
  // Must match the id of the scene added above, which ties the layer to that clip.
  layer->sourceClipId = 0x1001;
  // This covers the full 720 x 576 picture, so the key's smaller crop is replaced by kWhole and
  // the request reports a change.
  guiQueueAnswer("crop", {"0", "0", "720", "576"});
  setCrop(firstKey(layer), {0, 0, 99, 99});
  EXPECT_EQ(cropRequest(&testState, layer, firstKey(layer)), 1);
  EXPECT_TRUE(cropOf(firstKey(layer)) == kWhole);
  EXPECT_EQ(hostSession().liveImages, 0);
  EXPECT_EQ(hostSession().errorsLogged, 0);
}

}  // namespace
