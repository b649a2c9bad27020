// A layer at one moment: values between two keys (truncated toward zero), crops that
// start from the whole source, the two turning directions, the centre from the path,
// and the conversions into output pixels.
#include <gtest/gtest.h>

#include "core/session.h"
#include "geometry/layer_state.h"
#include "geometry/output_scale.h"
#include "model/layer_paths.h"
#include "model/layers.h"
#include "montavo3.h"
#include "splpath.h"
#include "support/composition_fixture.h"
#include "support/key_fixture.h"
#include "support/test_home.h"

namespace {

Keyframe* keyAt(Layer* layer, int n) { return reinterpret_cast<Keyframe*>(lstGetNth(&layer->keyframes, n)); }

class LayerStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    useFrame(1920, 1080, 100);
  }
  // Timed keys at frames 0 and 10 of a layer running from startFrame.
  Layer* twoKeys(int32_t startFrame = 0) {
    return layerWithKeys(kSourceStill, startFrame, startFrame + 40, {startFrame, startFrame + 10});
  }
  LayerState sampled(Layer* layer, uint32_t field, int32_t sourceWidth = 1920, int32_t sourceHeight = 1080) {
    LayerState s{};
    EXPECT_EQ(sampleLayerState(layer, field, sourceWidth, sourceHeight, &s), 0);
    return s;
  }
};

TEST_F(LayerStateTest, ValuesBetweenKeysTruncateTowardZero) {
  Layer* layer = twoKeys();
  Keyframe* a = keyAt(layer, 1);
  Keyframe* b = keyAt(layer, 2);
  a->width = 100, a->height = 60, a->opacity = 255;
  b->width = 151, b->height = 41, b->opacity = 0;
  rebuildLayerPath(&testState, layer);
  // Field 7 is frame 3: 100 + 15.3, 60 - 5.7, 255 - 76.5, each truncated.
  const LayerState s = sampled(layer, 7);
  EXPECT_EQ(s.width, 115);
  EXPECT_EQ(s.height, 55);
  EXPECT_EQ(s.opacity, 179);
  EXPECT_EQ(s.isStatic, 0);
  EXPECT_EQ(s.cropLeft, -1);
  // At the second key's own frame the second key's values hold.
  const LayerState end = sampled(layer, 20);
  EXPECT_EQ(end.width, 151);
  EXPECT_EQ(end.opacity, 0);
}

TEST_F(LayerStateTest, CropAnimatesFromTheWholeSource) {
  Layer* layer = twoKeys();
  Keyframe* b = keyAt(layer, 2);
  b->cropLeft = 100, b->cropTop = 50, b->cropRight = 500, b->cropBottom = 350;
  rebuildLayerPath(&testState, layer);
  // Halfway from 0, 0, 1919, 1079: 1919 - 709.5 and 1079 - 364.5 truncate toward zero.
  LayerState s = sampled(layer, 10);
  EXPECT_EQ(s.cropLeft, 50);
  EXPECT_EQ(s.cropTop, 25);
  EXPECT_EQ(s.cropRight, 1210);
  EXPECT_EQ(s.cropBottom, 715);
  // The same the other way round, against the source's own size.
  Layer* other = twoKeys();
  Keyframe* first = keyAt(other, 1);
  first->cropLeft = 10, first->cropTop = 20, first->cropRight = 109, first->cropBottom = 79;
  rebuildLayerPath(&testState, other);
  s = sampled(other, 10, 640, 360);
  EXPECT_EQ(s.cropLeft, 5);
  EXPECT_EQ(s.cropTop, 10);
  EXPECT_EQ(s.cropRight, 109 + (639 - 109) / 2);
  EXPECT_EQ(s.cropBottom, 79 + (359 - 79) / 2);
}

TEST_F(LayerStateTest, AnglesTurnTheWayTheFirstKeySays) {
  struct Case {
    int32_t direction;
    uint32_t extraTurns;
    double from, to;
    uint32_t field;
    double want;
  };
  const Case cases[] = {
      {1, 0, 350, 10, 10, 0},      // +20: halfway is 360, folded to 0
      {1, 0, 350, 10, 20, 10},     // the whole +20 at the second key
      {2, 0, 350, 10, 10, 180},    // -340
      {0, 0, 350, 10, 20, 10},     // any direction but 1 turns down
      {1, 1, 350, 10, 10, 180},    // +380: 540 folds to 180
      {2, 1, 10, 350, 10, -180},   // -380 halfway: negative angles stay
      {1, 0, 10, 40, 4, 16},       // plain +30, 2/10 of the way
  };
  for (const Case& c : cases) {
    Layer* layer = twoKeys();
    keyAt(layer, 1)->angle = c.from;
    keyAt(layer, 1)->turnDirection = c.direction;
    keyAt(layer, 1)->extraTurns = c.extraTurns;
    keyAt(layer, 2)->angle = c.to;
    rebuildLayerPath(&testState, layer);
    EXPECT_DOUBLE_EQ(sampled(layer, c.field).angle, c.want)
        << c.direction << " " << c.extraTurns << " " << c.from << " to " << c.to;
  }
}

TEST_F(LayerStateTest, CentreComesFromThePathAtTheLayersOwnField) {
  Layer* layer = twoKeys(4);
  keyAt(layer, 2)->x = 900;
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  const LayerState s = sampled(layer, 2 * 4 + 5);
  EXPECT_EQ(s.centreX, layer->path->fieldX[5]);
  EXPECT_EQ(s.centreY, layer->path->fieldY[5]);
  EXPECT_NE(layer->path->fieldX[5], layer->path->fieldX[4]);
}

TEST_F(LayerStateTest, AfterTheLastKeyTheStateIsThatKeysOwn) {
  Layer* layer = twoKeys();
  Keyframe* b = keyAt(layer, 2);
  b->x = 700, b->y = 300, b->width = 222, b->angle = 33, b->opacity = 99;
  b->cropLeft = 1, b->cropTop = 2, b->cropRight = 3, b->cropBottom = 4;
  // No path is needed: the position is the key's.
  const LayerState s = sampled(layer, 30);
  EXPECT_EQ(s.isStatic, 1);
  EXPECT_EQ(s.centreX, 700);
  EXPECT_EQ(s.centreY, 300);
  EXPECT_EQ(s.width, 222);
  EXPECT_EQ(s.angle, 33);
  EXPECT_EQ(s.opacity, 99);
  EXPECT_EQ(s.cropRight, 3);
}

TEST_F(LayerStateTest, MovingLayersWithoutAPositionAreLeftOut) {
  Layer* layer = twoKeys();
  LayerState s;
  EXPECT_EQ(sampleLayerState(layer, 4, 1920, 1080, &s), -1);  // no path built
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  const int errors = hostSession().errorsLogged;
  layer->path->fieldsWritten = 3;
  EXPECT_EQ(sampleLayerState(layer, 4, 1920, 1080, &s), -1);  // beyond what the path holds
  EXPECT_EQ(hostSession().errorsLogged, errors + 1);
  Layer* empty = newLayer(testState.composition, kSourceColour, nullptr);
  EXPECT_EQ(sampleLayerState(empty, 0, 0, 0, &s), -1);
  freeLayer(empty);
}

TEST(OutputScale, SizesAreEvenedUpAndCornersUseIntegerHalves) {
  struct Case {
    int32_t width, height;
    double sx, sy;
    int32_t wantWidth, wantHeight;
  };
  const Case cases[] = {{101, 60, 1.0, 1.0, 102, 60}, {640, 360, 2.0, 2.0, 320, 180},
                        {641, 361, 2.0, 2.0, 320, 180}, {643, 366, 2.0, 2.0, 322, 184},
                        {1, 1, 3.0, 3.0, 0, 0}};
  for (const Case& c : cases) {
    const OutputSize size = scaledSize(c.width, c.height, c.sx, c.sy);
    EXPECT_EQ(size.width, c.wantWidth) << c.width;
    EXPECT_EQ(size.height, c.wantHeight) << c.height;
  }
  const OutputPoint p = placeAt(100.9, 51.0, 31, 20, 1.0, 2.0);
  EXPECT_EQ(p.x, 100 - 15);
  EXPECT_EQ(p.y, 25 - 10);
  EXPECT_EQ(evenUp(-3), -2);
  EXPECT_EQ(evenUp(7), 8);
  EXPECT_EQ(toOutput(-7.9, 1.0), -7);
}

}  // namespace
