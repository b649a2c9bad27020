// Source pictures of layers: clip frames that loop from the effect's start and keep
// both fields in the render, the reader's hardware mode, stills, animations that
// advance one image per field, colour areas, the drag picture and the editor's still.
// (Text pictures are the caption tests'.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/session.h"
#include "host/nxtl.h"
#include "host/tx.h"
#include "media/clip_frames.h"
#include "model/layers.h"
#include "montavo3.h"
#include "sources/clip_frames.h"
#include "sources/layer_source.h"
#include "support/media_files.h"
#include "support/pattern_frame.h"
#include "support/render_fixture.h"
#include "support/test_home.h"

namespace {

constexpr uint32_t kNoise = 0x2001;
constexpr uint32_t kChecker = 0x2002;

class Sources : public ::testing::Test {
 protected:
  void SetUp() override {
    home = freshTestHome();
    useFrame(64, 36, 20);
    hostSession().scenes = {{kNoise, "Noise", "pattern:noise", 10}, {kChecker, "Checker", "pattern:checker", 10}};
    startImages = hostSession().liveImages;
  }
  void TearDown() override {
    resetOperatorState(&testState);
    EXPECT_EQ(hostSession().liveImages, startImages);
  }
  // The clip's frame as the host decodes it, both fields in place.
  static std::vector<uint32_t> decoded(const char* source, int32_t clipFrame) {
    const uint32_t* words = mediaClipFrame(source, clipFrame, 64, 36);
    return {words, words + 64 * 36};
  }
  static Layer* layerOf(int32_t type) { return addLayer(type, 1); }

  std::string home;
  int64_t startImages = 0;
};

TEST_F(Sources, ClipsAreFoundByIdAndLoopFromTheEffectsStart) {
  NslAVRecord* checker = findClipById(kChecker);
  ASSERT_NE(checker, nullptr);
  EXPECT_EQ(nslAVRecordGetUniqueID(checker), kChecker);
  EXPECT_EQ(findClipById(0x7777), nullptr);
  // A clip of 10 frames under an effect of 20: output field 20 shows clip field 0.
  const struct {
    uint32_t field;
    int32_t clipFrame;
  } cases[] = {{0, 0}, {1, 0}, {7, 3}, {19, 9}, {20, 0}, {21, 0}, {45, 2}};
  for (const auto& c : cases) {
    const int32_t clipField = clipFieldAt(checker, c.field);
    EXPECT_EQ(clipField % 2, 0);
    Image* frame = fetchClipFrame(&testState, clipField, 64, 36, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(patternFrameNumber(frame), c.clipFrame) << "field " << c.field;
    opFreeImage(frame);
  }
}

TEST_F(Sources, RenderFramesKeepBothFieldsAndPreviewsSmoothThem) {
  const std::vector<uint32_t> raw = decoded("pattern:noise", 3);
  const int32_t clipField = clipFieldAt(findClipById(kNoise), 6);
  // Both fields in place whichever comes first, also in a frame too wide for a record
  // that steps two rows at a time (its line stride would pass 16 bits).
  for (const int width : {64, 4100}) {
    useFrame(width, 36, 20);
    const uint32_t* words = mediaClipFrame("pattern:noise", 3, width, 36);
    const std::vector<uint32_t> whole(words, words + width * 36);
    for (const bool lowerFirst : {false, true}) {
      hostSession().lowerFieldFirst = lowerFirst;
      Image* render = fetchClipFrame(&testState, clipField, width, 36, 0);
      ASSERT_NE(render, nullptr);
      EXPECT_EQ(wordsOf(render), whole) << "width " << width << ", lower field first: " << lowerFirst;
      opFreeImage(render);
    }
  }
  useFrame(64, 36, 20);
  // The preview keeps the even lines and makes each odd line the mean of the lines
  // above and below it, channel by channel, halves rounded up; the last line, with
  // none below, repeats the one above.
  std::vector<uint32_t> averaged = raw;
  for (int y = 1; y < 36; y += 2)
    for (int x = 0; x < 64; ++x) {
      const uint32_t above = raw[(y - 1) * 64 + x], below = raw[std::min(y + 1, 34) * 64 + x];
      uint32_t mean = 0;
      for (int shift = 0; shift < 32; shift += 8)
        mean |= static_cast<uint32_t>(std::lround((((above >> shift) & 0xFF) + ((below >> shift) & 0xFF)) / 2.0))
                << shift;
      averaged[y * 64 + x] = mean;
    }
  for (const bool lowerFirst : {false, true}) {
    SCOPED_TRACE(lowerFirst ? "lower field first" : "upper field first");
    hostSession().lowerFieldFirst = lowerFirst;
    Image* preview = fetchClipFrame(&testState, clipField, 64, 36, 1);
    const std::vector<uint32_t> smooth = wordsOf(preview);
    int oddRowsChanged = 0;
    for (int y = 0; y < 36; ++y) {
      const bool same = std::equal(raw.begin() + y * 64, raw.begin() + (y + 1) * 64, smooth.begin() + y * 64);
      if (y % 2 == 0) EXPECT_TRUE(same) << "row " << y;
      else oddRowsChanged += same ? 0 : 1;
    }
    EXPECT_EQ(oddRowsChanged, 18);
    EXPECT_EQ(smooth, averaged);
    opFreeImage(preview);
  }
  hostSession().lowerFieldFirst = false;
  // Frames the host marks as never to be de-interlaced stay whole in the preview too.
  testState.render.frameNoDeinterlace = 1;
  Image* kept = fetchClipFrame(&testState, clipField, 64, 36, 1);
  EXPECT_EQ(wordsOf(kept), raw);
  opFreeImage(kept);
}

TEST_F(Sources, HardwareStatusBitMakesEveryReadUseMode2) {
  const int32_t clipField = clipFieldAt(findClipById(kChecker), 0);
  for (const uint32_t status : {0u, kNxtlHardwarePresent}) {
    hostSession().hardwareStatus = status;
    hostSession().fieldsRead = hostSession().fieldsReadInHardwareMode = 0;
    opFreeImage(fetchClipFrame(&testState, clipField, 64, 36, 0));
    opFreeImage(fetchClipStill(&testState, clipField, 32, 18));
    EXPECT_EQ(hostSession().fieldsRead, 4);
    EXPECT_EQ(hostSession().fieldsReadInHardwareMode, status ? 4 : 0);
  }
}

TEST_F(Sources, OtherSizesAreScaledAndStillsAreAlwaysNewPictures) {
  const int32_t clipField = clipFieldAt(findClipById(kChecker), 0);
  Image* small = fetchClipFrame(&testState, clipField, 32, 18, 0);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->width, 32);
  EXPECT_EQ(small->height, 18);
  opFreeImage(small);
  Image* still = fetchClipStill(&testState, clipField, 64, 36);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->width, 64);
  EXPECT_EQ(patternFrameNumber(still), 0);
  EXPECT_EQ(hostSession().liveImages, startImages + 1);
  opFreeImage(still);
}

TEST_F(Sources, ColourAreasStillsAndMissingSources) {
  Layer* colour = layerOf(kSourceColour);
  colour->fillColour = 0x51F05AFFu;
  Image* area = fetchLayerSource(&testState, colour, 0, 0, 20, 10, kSourceForRender);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->width, 20);
  EXPECT_EQ(area->height, 10);
  EXPECT_EQ(wordsOf(area), std::vector<uint32_t>(200, 0x51F05AFFu));
  opFreeImage(area);

  ASSERT_TRUE(makeMedia(home + "/imagepool/red.png", "color=c=red:s=6x4"));
  Layer* still = layerOf(kSourceStill);
  still->imageName = mediaName("/imagepool/red.png");
  Image* picture = fetchLayerSource(&testState, still, 0, 1, 640, 360, kSourceForRender);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 6);  // a still keeps its own size
  opFreeImage(picture);

  Layer* gone = layerOf(kSourceClip);
  gone->sourceClipId = 0x7777;
  Layer* unknown = layerOf(kSourceColour);
  unknown->sourceType = 9;
  still->imageName = mediaName("/imagepool/missing.png");
  for (Layer* layer : {gone, unknown, still}) {
    const int errors = hostSession().errorsLogged;
    EXPECT_EQ(fetchLayerSource(&testState, layer, 0, 0, 20, 10, kSourceForRender), nullptr);
    EXPECT_GE(hostSession().errorsLogged, errors + 1);
  }
}

TEST_F(Sources, AnimationsAdvanceOneImagePerFieldInTheRenderOnly) {
  ASSERT_TRUE(makeMedia(home + "/imagepool/anim/a_%04d.png",
                        "nullsrc=s=8x8:r=25,format=gray,geq=lum='20+18*N'", "-frames:v 12"));
  std::vector<uint32_t> images;  // the first pixel of each image, read as a still
  for (int n = 1; n <= 12; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "/imagepool/anim/a_%04d.png", n);
    const TxName file = mediaName(name);
    Image* image = txGetOpImage(&file, kImageYUVA, 0);
    ASSERT_NE(image, nullptr) << name;
    images.push_back(wordsOf(image)[0]);
    opFreeImage(image);
  }
  ASSERT_NE(images[0], images[1]);
  Layer* anim = layerOf(kSourceAnim);
  anim->animName = mediaName("/imagepool/anim/a_0001.png");
  openAnimHandles(2);
  for (uint32_t field = 0; field < 10; ++field) {
    Image* image = fetchLayerSource(&testState, anim, field, 1, 8, 8, kSourceForRender);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(wordsOf(image)[0], images[field]) << "field " << field;
    opFreeImage(image);
  }
  EXPECT_NE(testState.render.animHandles[1], nullptr);
  EXPECT_EQ(testState.render.animHandles[0], nullptr);
  // The editor opens its own and always shows the first image.
  for (uint32_t field = 0; field < 3; ++field) {
    Image* image = fetchLayerSource(&testState, anim, 2 * field, 1, 8, 8, kSourceForEditor);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(wordsOf(image)[0], images[0]);
    opFreeImage(image);
  }
  // The render's handle went on undisturbed: the eleventh image comes next.
  Image* next = fetchLayerSource(&testState, anim, 10, 1, 8, 8, kSourceForRender);
  EXPECT_EQ(wordsOf(next)[0], images[10]);
  opFreeImage(next);
  // A position outside the table has no handle.
  EXPECT_EQ(fetchLayerSource(&testState, anim, 0, 2, 8, 8, kSourceForRender), nullptr);
}

TEST_F(Sources, TheEditorStartsFromACopyOfTheDragPicture) {
  Layer* colour = layerOf(kSourceColour);
  colour->fillColour = 0x108080FFu;
  testState.composition.currentLayer = colour;  // the frozen picture is the dragged layer's
  testState.editor.dragSourcePicture = opAllocImage(6, 4, kImageYUVA, 0);
  std::memset(testState.editor.dragSourcePicture->data, 0x77, 6 * 4 * 4);
  Image* copy = fetchLayerSource(&testState, colour, 0, 0, 20, 10, kSourceForEditor);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, testState.editor.dragSourcePicture);
  EXPECT_EQ(wordsOf(copy), std::vector<uint32_t>(24, 0x77777777u));
  Image* own = fetchLayerSource(&testState, colour, 0, 0, 20, 10, kSourceForRender);
  EXPECT_EQ(wordsOf(own), std::vector<uint32_t>(200, 0x108080FFu));
  // Any other layer of the editor's preview fetches its own source meanwhile.
  Layer* other = layerOf(kSourceColour);
  other->fillColour = 0x108080FFu;
  Image* others = fetchLayerSource(&testState, other, 0, 0, 20, 10, kSourceForEditor);
  ASSERT_NE(others, nullptr);
  EXPECT_EQ(wordsOf(others), std::vector<uint32_t>(200, 0x108080FFu));
  for (Image* p : {copy, own, others, testState.editor.dragSourcePicture}) opFreeImage(p);
  testState.editor.dragSourcePicture = nullptr;
}

TEST_F(Sources, EditorStillsShowTheReferenceFrameUnlessHidden) {
  Layer* clip = layerOf(kSourceClip);
  clip->sourceClipId = static_cast<int32_t>(kChecker);
  testState.editor.editorView = 1;
  clip->showPicture = 0;
  EXPECT_EQ(layerStillSource(&testState, clip), nullptr);
  EXPECT_EQ(hostSession().fieldsRead, 0);
  clip->showPicture = 1;
  Image* still = layerStillSource(&testState, clip);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->width, 64);
  EXPECT_EQ(still->height, 36);
  EXPECT_EQ(patternFrameNumber(still), 0);
  opFreeImage(still);
  testState.editor.editorView = 2;
  clip->showPicture = 0;
  still = layerStillSource(&testState, clip);
  EXPECT_NE(still, nullptr);
  opFreeImage(still);
  EXPECT_EQ(layerStillSource(&testState, layerOf(kSourceColour)), nullptr);
}

}  // namespace
