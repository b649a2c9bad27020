// The sizes at which captions and text layers are asked of the title library, and what
// is done with the pictures it draws. The host's real title library draws them; each
// expectation is the picture the library draws when asked directly at the size that
// the operator must choose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "caption/text_picture.h"
#include "caption/text_size.h"
#include "core/session.h"
#include "host/gx.h"
#include "host/ut.h"
#include "key_nodes.h"
#include "model/layer_paths.h"
#include "model/layers.h"
#include "montavo3.h"
#include "render/alpha_blit.h"
#include "render/compositor.h"
#include "render/layer_opacity.h"
#include "splpath.h"
#include "support/composition_fixture.h"
#include "support/test_home.h"

namespace {

Image* drawDirectly(const Layer* layer, int32_t size) {
  UtTextRequest request{};
  request.size = sizeof request;
  request.text = layer->captionText;
  request.font = layer->captionFont;
  request.textSize = size;
  request.textFlags = 1;
  request.style = reinterpret_cast<const UtStyle*>(layer->captionStyle);
  return utTextImageStyle(&request);
}

int32_t directWidth(const Layer* layer, int32_t size) {
  Image* picture = drawDirectly(layer, size);
  const int32_t width = picture ? picture->width : 0;
  opFreeImage(picture);
  return width;
}

// The picture equals the one the library draws directly at `size`.
::testing::AssertionResult drawnAtSize(const Image* picture, const Layer* layer, int32_t size) {
  if (!picture) return ::testing::AssertionFailure() << "no picture";
  Image* expected = drawDirectly(layer, size);
  const bool same = expected && expected->width == picture->width &&
                    expected->height == picture->height &&
                    std::memcmp(expected->data, picture->data,
                                static_cast<size_t>(picture->lineStride) * picture->height) == 0;
  opFreeImage(expected);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not the picture drawn at size " << size;
}

class Caption : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    useFrame(1920, 1080, 100);
    liveAtStart_ = hostSession().liveImages;
  }
  void TearDown() override {
    testState.render.textSizes = nullptr;
    testState.render.textSizeCount = 0;
    EXPECT_EQ(hostSession().liveImages, liveAtStart_);
  }

  Layer* captionedLayer(const XChar* text, int32_t fitWidth) {
    Layer* layer = addLayer(kSourceClip, 1);
    xcsncpyz(layer->captionText, text, kCaptionTextChars);
    layer->captionOn = 1;
    layer->captionFitWidth = fitWidth;
    return layer;
  }

  Layer* textLayer(const XChar* text) {
    Layer* layer = addLayer(kSourceText, 1);
    xcsncpyz(layer->captionText, text, kCaptionTextChars);
    return layer;
  }

 private:
  int64_t liveAtStart_ = 0;
};

TEST_F(Caption, FixedCaptionIsDrawnForA4096WideFrameAndScaledToTheReference) {
  Layer* layer = captionedLayer(u"Beach at dawn", 0);
  Image* drawn = drawDirectly(layer, 350);
  ASSERT_NE(drawn, nullptr);

  TextPictureInfo info{};
  Image* exact = makeTextPicture(layer, 640, 1, 4096, &info);
  EXPECT_TRUE(drawnAtSize(exact, layer, 350));
  EXPECT_NE(info.box[0], -1);  // the library's words came back

  struct Case {
    int32_t referenceWidth;
    int32_t divisor;  // of the drawn size
  };
  for (const Case c : {Case{1024, 4}, Case{2048, 2}}) {
    SCOPED_TRACE(c.referenceWidth);
    Image* scaled = makeTextPicture(layer, 640, 1, c.referenceWidth, nullptr);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->width, drawn->width / c.divisor);
    EXPECT_EQ(scaled->height, drawn->height / c.divisor);
    // The host's resampling of the drawn picture, not a smaller drawing.
    Image* resampled = opAllocImage(scaled->width, scaled->height, kImageYUVA, 0);
    ASSERT_EQ(opScaleImage(drawn, resampled, 0), 0);
    EXPECT_EQ(std::memcmp(resampled->data, scaled->data,
                          static_cast<size_t>(scaled->lineStride) * scaled->height), 0);
    opFreeImage(resampled);
    opFreeImage(scaled);
  }
  opFreeImage(exact);
  opFreeImage(drawn);
}

TEST_F(Caption, ZoomDivisorDividesTheFixedSizeInIntegers) {
  Layer* layer = captionedLayer(u"Zoomed out", 0);
  for (const int32_t captionSize : {350, 352}) {
    SCOPED_TRACE(captionSize);
    layer->captionSize = captionSize;
    Image* picture = makeTextPicture(layer, 640, 3, 4096, nullptr);
    EXPECT_TRUE(drawnAtSize(picture, layer, captionSize / 3));
    opFreeImage(picture);
  }
}

TEST_F(Caption, FittedCaptionAndTextLayerAreAskedAtTheSizeThatGivesTheirWidth) {
  Layer* caption = captionedLayer(u"Fitted caption", 1);
  caption->captionWidthPercent = 50;
  const int32_t captionProbe = directWidth(caption, 100);
  ASSERT_GT(captionProbe, 0);
  // A layer 200 wide at 50 percent: the caption is 100 pixels wide, whatever the
  // zoom divisor and reference width.
  const int32_t captionSize = static_cast<int32_t>(100.0 / captionProbe * 100);
  Image* fitted = makeTextPicture(caption, 200, 3, 1024, nullptr);
  EXPECT_TRUE(drawnAtSize(fitted, caption, captionSize));
  ASSERT_NE(fitted, nullptr);
  EXPECT_NEAR(fitted->width, 100, 3);

  Layer* text = textLayer(u"A text layer");
  const int32_t textProbe = directWidth(text, 100);
  ASSERT_GT(textProbe, 0);
  Image* wide = makeTextPicture(text, 600, 1, 1920, nullptr);
  EXPECT_TRUE(drawnAtSize(wide, text, static_cast<int32_t>(600.0 / textProbe * 100)));
  ASSERT_NE(wide, nullptr);
  EXPECT_NEAR(wide->width, 600, 4);
  opFreeImage(fitted);
  opFreeImage(wide);
}

TEST_F(Caption, TextSizeFitsTheWidestOfTheFirstKeyAndTheTimedKeys) {
  struct KeyCase {
    int32_t kind;
    int16_t width;
  };
  struct Case {
    const char* what;
    std::initializer_list<KeyCase> keys;
    int32_t widest;
  };
  const Case cases[] = {
      {"one key", {{kKeyTimed, 300}}, 300},
      {"a later timed key", {{kKeyTimed, 300}, {kKeyTimed, 500}, {kKeyTimed, 400}}, 500},
      {"path points do not count",
       {{kKeyTimed, 300}, {kKeyPathPoint, 900}, {kKeyTimed, 320}}, 320},
      {"except as the first node", {{kKeyPathPoint, 700}, {kKeyTimed, 320}}, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layer* layer = textLayer(u"Sized text");
    ListNode* node = lstFirst(&layer->keyframes);
    lstRemove(&layer->keyframes, node);
    std::free(node);
    for (const KeyCase& k : c.keys) {
      Keyframe* key = newKeyframe(testState.composition, layer);
      key->kind = k.kind;
      key->width = k.width;
      lstAddTail(&layer->keyframes, &key->link);
    }
    EXPECT_EQ(widestKeyWidth(layer), c.widest);
    const int32_t probe = directWidth(layer, 100);
    ASSERT_GT(probe, 0);
    EXPECT_EQ(textSizeForLayer(layer), static_cast<int32_t>(static_cast<double>(c.widest) / probe * 100));
    // What the size is for: the text drawn at it is as wide as the widest key. Sizes
    // are whole numbers and glyphs sit on whole pixels: within 2 percent.
    EXPECT_NEAR(directWidth(layer, textSizeForLayer(layer)), c.widest, c.widest / 50.0);
  }
  EXPECT_EQ(textSizeForLayer(captionedLayer(u"Not a text layer", 1)), 0);
  EXPECT_EQ(textSizeForLayer(textLayer(u"")), 0);
  EXPECT_EQ(textSizeForLayer(nullptr), 0);
}

TEST_F(Caption, SizedTextLayerUsesItsTableEntry) {
  Layer* text = textLayer(u"From the table");
  int32_t sizes[] = {0, 0, 240};
  testState.render.textSizes = sizes;
  testState.render.textSizeCount = 3;
  Image* picture = makeTextPictureSized(&testState, text, 2);
  EXPECT_TRUE(drawnAtSize(picture, text, 240));
  opFreeImage(picture);

  const int32_t errors = hostSession().errorsLogged;
  EXPECT_EQ(makeTextPictureSized(&testState, text, 3), nullptr);
  testState.render.textSizes = nullptr;
  EXPECT_EQ(makeTextPictureSized(&testState, text, 2), nullptr);
  EXPECT_EQ(hostSession().errorsLogged, errors + 2);

  // A caption drawn once for all fields: its own size, never rescaled.
  Layer* caption = captionedLayer(u"Sized caption", 0);
  Image* fixed = makeTextPictureSized(&testState, caption, 0);
  EXPECT_TRUE(drawnAtSize(fixed, caption, caption->captionSize));
  opFreeImage(fixed);
}

TEST_F(Caption, NothingToDrawGivesNoPicture) {
  const int32_t errors = hostSession().errorsLogged;
  TextPictureInfo info{};
  std::memset(info.box, 0, sizeof info.box);
  EXPECT_EQ(makeTextPicture(captionedLayer(u"", 0), 640, 1, 1920, &info), nullptr);
  EXPECT_EQ(makeTextPicture(textLayer(u""), 640, 1, 1920, nullptr), nullptr);
  EXPECT_EQ(info.box[0], -1);
  EXPECT_EQ(info.box[3], -1);
  EXPECT_EQ(hostSession().errorsLogged, errors);  // an empty text is no failure

  EXPECT_EQ(makeTextPicture(nullptr, 640, 1, 1920, nullptr), nullptr);
  EXPECT_EQ(makeTextPicture(captionedLayer(u"Text", 0), 640, 0, 1920, nullptr), nullptr);
  EXPECT_EQ(makeTextPictureSized(&testState, nullptr, 0), nullptr);
  EXPECT_EQ(hostSession().errorsLogged, errors + 3);
}

// A grey colour area 400 x 200 at the centre of the 1920 x 1080 frame, with a fixed
// caption below it.
Layer* boxWithCaption() {
  Layer* layer = addLayer(kSourceColour, 1);
  Keyframe* key = firstKey(layer);
  key->width = 400;
  key->height = 200;
  layer->fillColour = 0x80808080u;
  layer->captionOn = 1;
  layer->captionFitWidth = 0;
  xcsncpyz(layer->captionText, u"Placed caption", kCaptionTextChars);
  rebuildLayerPath(&testState, layer);
  return layer;
}

bool samePixels(const Image* a, const Image* b) {
  return a->width == b->width && a->height == b->height &&
         std::memcmp(a->data, b->data, static_cast<size_t>(a->lineStride) * a->height) == 0;
}

// The layer composed without its caption, with the caption picture blended on at
// `left` + its offset from the layer's centre (cx, cy).
Image* expectedFrame(Layer* layer, const Image* caption, int32_t width, int32_t height,
                     int32_t cx, int32_t cy, int32_t dx, int32_t dy, bool editor) {
  Image* frame = opAllocImage(width, height, kImageYUVA, 0);
  gxSetImage(frame, kTransparentBlack, 0);
  layer->captionOn = 0;
  if (editor) {
    composeLayerEditor(&testState, frame, layer, 3, 0, 0, 0, 3.0, 3.0);
  } else {
    composeLayer(&testState, frame, layer, 0, 0, 1.0, 1.0);
  }
  layer->captionOn = 1;
  alphaBlit(caption, frame, cx - caption->width / 2 + dx, cy - caption->height / 2 + dy);
  return frame;
}

TEST_F(Caption, CompositorPlacesTheCaptionPastTheLayerAndAMargin) {
  Layer* layer = boxWithCaption();
  Image* caption = makeTextPicture(layer, 400, 1, 1920, nullptr);
  ASSERT_NE(caption, nullptr);
  const int32_t w2 = caption->width / 2, h2 = caption->height / 2;
  // Render at frame size: Wr x Hr 400 x 200, margins 1920 / 32 = 60 and 1080 / 32 = 33.
  struct Case {
    int32_t position;
    int32_t dx, dy;
  };
  const Case cases[] = {{1, 0, 0},
                        {2, 0, -(100 + 33 + h2)},
                        {3, 200 + 60 + w2, 0},
                        {4, 0, 100 + 33 + h2},
                        {5, -(200 + 60 + w2), 0},
                        {7, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    layer->captionPosition = c.position;
    Image* want = expectedFrame(layer, caption, 1920, 1080, 960, 540, c.dx, c.dy, false);
    Image* got = opAllocImage(1920, 1080, kImageYUVA, 0);
    gxSetImage(got, kTransparentBlack, 0);
    composeLayer(&testState, got, layer, 0, 0, 1.0, 1.0);
    EXPECT_TRUE(samePixels(got, want));
    opFreeImage(got);
    opFreeImage(want);
  }
  opFreeImage(caption);
}

TEST_F(Caption, CompositorFadesTheCaptionAndDividesMarginsByTheZoom) {
  Layer* layer = boxWithCaption();
  firstKey(layer)->opacity = 128;
  layer->captionPosition = 4;
  // The editor zoomed out: a third of the frame on a 640 x 360 preview. Hr is 200 / 3
  // made even, the margin 33 / 3; the caption is a third of its size, for 640 pixels.
  Image* caption = makeTextPicture(layer, 134, 3, 640, nullptr);
  ASSERT_NE(caption, nullptr);
  applyOpacity(caption, 128);
  Image* want = expectedFrame(layer, caption, 640, 360, 320, 180, 0, 33 + 11 + caption->height / 2, true);
  Image* got = opAllocImage(640, 360, kImageYUVA, 0);
  gxSetImage(got, kTransparentBlack, 0);
  composeLayerEditor(&testState, got, layer, 3, 0, 0, 0, 3.0, 3.0);
  EXPECT_TRUE(samePixels(got, want));
  opFreeImage(got);
  opFreeImage(want);
  opFreeImage(caption);
}

TEST_F(Caption, CompositorDrawsTextLayersFromTheirText) {
  Layer* layer = textLayer(u"Title");
  Keyframe* key = firstKey(layer);
  key->width = 600;
  key->height = 200;
  rebuildLayerPath(&testState, layer);
  int32_t sizes[] = {textSizeForLayer(layer)};
  ASSERT_GT(sizes[0], 0);

  Image* laidOut = opAllocImage(1920, 1080, kImageYUVA, 0);
  Image* sized = opAllocImage(1920, 1080, kImageYUVA, 0);
  gxSetImage(laidOut, kTransparentBlack, 0);
  gxSetImage(sized, kTransparentBlack, 0);
  composeLayer(&testState, laidOut, layer, 0, 0, 1.0, 1.0);
  testState.render.textSizes = sizes;
  testState.render.textSizeCount = 1;
  composeLayer(&testState, sized, layer, 0, 0, 1.0, 1.0);
  // At its widest key the one size of the table is the size laid out for the field.
  EXPECT_TRUE(samePixels(laidOut, sized));
  int inked = 0;
  for (int i = 0; i < 1920 * 1080; ++i) inked += (static_cast<uint32_t*>(sized->data)[i] & 0xFFu) == 255;
  EXPECT_GT(inked, 1000);
  opFreeImage(laidOut);
  opFreeImage(sized);
}

}  // namespace
