// Adapting layer times to an effect that became longer or shorter.
#include <gtest/gtest.h>

#include <vector>

#include "core/session.h"
#include "model/effect_length.h"
#include "montavo3.h"
#include "support/composition_fixture.h"
#include "support/key_fixture.h"
#include "support/test_home.h"

namespace {

using Frames = std::vector<int32_t>;

class EffectLength : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    useFrame(720, 576, 100);
  }
  void TearDown() override { resetOperatorState(&testState); }
};

struct Times {
  int32_t startFrame, endFrame;
  Frames keys;
};

void expectTimes(const Layer* layer, const Times& expected) {
  EXPECT_EQ(layer->startFrame, expected.startFrame);
  EXPECT_EQ(layer->endFrame, expected.endFrame);
  EXPECT_EQ(keyFrames(layer), expected.keys);
}

TEST_F(EffectLength, LengtheningAtTheStartMovesEveryTime) {
  Layer* layer = layerWithKeys(kSourceClip, 10, 50, {10, kPoint, 30, 50});
  lengthenEffect(&testState, 100, 120, kLengthAtStart);
  expectTimes(layer, {30, 70, {30, kPoint, 50, 70}});
  EXPECT_EQ(testState.composition.modified, 1);
}

TEST_F(EffectLength, LengtheningAtTheEndMovesNothing) {
  Layer* layer = layerWithKeys(kSourceClip, 10, 99, {10, 30, 99});
  lengthenEffect(&testState, 100, 120, kLengthAtEnd);
  expectTimes(layer, {10, 99, {10, 30, 99}});
  EXPECT_EQ(testState.composition.modified, 1);
}

TEST_F(EffectLength, LengtheningProportionallyKeepsTheLastFrameLast) {
  Layer* whole = layerWithKeys(kSourceClip, 0, 99, {0, 33, kPoint, 99});
  Layer* inner = layerWithKeys(kSourceClip, 10, 51, {10, 51});
  lengthenEffect(&testState, 100, 150, 3);
  // 33 x 1.5 and 99 x 1.5 truncate; the layer that ended on the old last frame ends
  // on the new one.
  expectTimes(whole, {0, 149, {0, 49, kPoint, 148}});
  expectTimes(inner, {15, 76, {15, 76}});
}

TEST_F(EffectLength, ShorteningAtTheStartCutsTheFirstFrames) {
  Composition& c = testState.composition;
  Layer* gone = layerWithKeys(kSourceClip, 0, 19, {0, 19});
  Layer* later = layerWithKeys(kSourceClip, 30, 60, {30, 60});
  Layer* across = layerWithKeys(kSourceClip, 0, 99, {0, 10, kPoint, 50, 99});
  Layer* single = layerWithKeys(kSourceClip, 5, 40, {5});
  Layer* onCut = layerWithKeys(kSourceClip, 0, 50, {0, kPoint, 20, 50});
  Layer* endsOnCut = layerWithKeys(kSourceClip, 10, 20, {10, 20});
  nodeAt(across, 2)->x = 560;  // the path point lies near the key at 50, after the cut
  nodeAt(across, 1)->width = 100;
  nodeAt(across, 3)->width = 180;
  c.currentLayer = gone;
  c.currentKeyframe = nodeAt(gone, 0);

  shortenEffect(&testState, 100, 80, kLengthAtStart);

  ASSERT_EQ(lstCount(&c.layers), 5);
  EXPECT_EQ(asLayer(lstFirst(&c.layers)), later);
  EXPECT_EQ(c.currentLayer, nullptr);
  EXPECT_EQ(c.currentKeyframe, nullptr);
  expectTimes(later, {10, 40, {10, 40}});
  // A key interpolated on frame 20 becomes the first, at frame 0; the path point after
  // it stays.
  expectTimes(across, {0, 79, {0, kPoint, 30, 79}});
  EXPECT_EQ(nodeAt(across, 0)->width, 120);
  EXPECT_EQ(across->path, nullptr);
  expectTimes(single, {0, 20, {0}});
  expectTimes(onCut, {0, 30, {0, 30}});
  expectTimes(endsOnCut, {0, 0, {0}});
  EXPECT_EQ(c.modified, 1);
}

TEST_F(EffectLength, ShorteningAtTheEndCutsTheLastFrames) {
  Composition& c = testState.composition;
  layerWithKeys(kSourceClip, 79, 99, {79, 99});
  Layer* before = layerWithKeys(kSourceClip, 0, 50, {0, 50});
  Layer* across = layerWithKeys(kSourceClip, 0, 99, {0, 50, kPoint, 99});
  Layer* longSingle = layerWithKeys(kSourceClip, 10, 99, {10});
  Layer* shortSingle = layerWithKeys(kSourceClip, 10, 90, {10});
  Layer* lateSingle = layerWithKeys(kSourceClip, 75, 85, {75});  // 85 - 20 would end before 75
  Layer* onCut = layerWithKeys(kSourceClip, 0, 99, {0, 79, kPoint, 99});
  nodeAt(across, 2)->x = 1050;  // the path point lies near the key at 99, after the cut

  shortenEffect(&testState, 100, 80, kLengthAtEnd);

  ASSERT_EQ(lstCount(&c.layers), 6);
  EXPECT_EQ(asLayer(lstFirst(&c.layers)), before);
  expectTimes(before, {0, 50, {0, 50}});
  // The key interpolated on frame 79 ends the layer; the path point beyond it goes.
  expectTimes(across, {0, 79, {0, 50, 79}});
  EXPECT_EQ(across->path, nullptr);
  expectTimes(longSingle, {10, 79, {10}});
  expectTimes(shortSingle, {10, 70, {10}});
  expectTimes(lateSingle, {75, 75, {75}});
  expectTimes(onCut, {0, 79, {0, 79}});
  EXPECT_EQ(c.modified, 1);
}

TEST_F(EffectLength, ShorteningProportionallyScalesEveryTime) {
  Layer* layer = layerWithKeys(kSourceClip, 10, 99, {10, 33, kPoint, 99});
  shortenEffect(&testState, 100, 50, 3);
  expectTimes(layer, {5, 49, {5, 16, kPoint, 49}});
  EXPECT_EQ(testState.composition.modified, 1);
}

}  // namespace
