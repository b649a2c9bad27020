// Queries over a layer's keys, key insertion, trimming to the time range, moving a
// whole path and keys interpolated between two others.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/session.h"
#include "model/key_ops.h"
#include "model/layer_paths.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "splpath.h"
#include "support/composition_fixture.h"
#include "support/key_fixture.h"
#include "support/test_home.h"

namespace {

using Frames = std::vector<int32_t>;

// Each test starts from a fresh home and a 720 x 576 frame, and works on the shared testState. The
// numbers expected below follow from that frame size: the centre (360, 288) of an inserted key and
// the limits -720..1439 and -576..1151 for node positions.
class LayerOps : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    useFrame(720, 576, 21);
  }
  // testState outlives a single test, so its layers, selection, modified flag and undo entries are
  // dropped here. The insertion tests count undo entries from zero and depend on it.
  void TearDown() override { resetOperatorState(&testState); }
};

// The list mixes timed keys at positions 0, 2 and 5 with path points at 1, 3 and 4. Searches may
// start from either kind of node and have to step over a run of several points, as from position 4
// back to 2. Past the last or first timed key the answer is null.
TEST_F(LayerOps, TimedKeyQueriesSkipPathPoints) {
  Layer* layer = layerWithKeys(kSourceClip, 2, 20, {2, kPoint, 10, kPoint, kPoint, 20});
  EXPECT_EQ(nextTimedKey(nodeAt(layer, 0)), nodeAt(layer, 2));
  EXPECT_EQ(nextTimedKey(nodeAt(layer, 3)), nodeAt(layer, 5));
  EXPECT_EQ(nextTimedKey(nodeAt(layer, 5)), nullptr);
  EXPECT_EQ(prevTimedKey(nodeAt(layer, 4)), nodeAt(layer, 2));
  EXPECT_EQ(prevTimedKey(nodeAt(layer, 0)), nullptr);
  EXPECT_EQ(countTimedKeys(layer), 3);
  EXPECT_EQ(frameHasKey(layer, 10), 1);
  EXPECT_EQ(frameHasKey(layer, 5), 0);
  EXPECT_EQ(frameHasKey(layer, 0), 0);  // the path points' frame field is 0
}

TEST_F(LayerOps, PathPointsBetweenTwoNodes) {
  Layer* layer = layerWithKeys(kSourceClip, 2, 20, {2, kPoint, 10, kPoint, kPoint, 20});
  EXPECT_EQ(pathPointBetween(nodeAt(layer, 0), nodeAt(layer, 2)), 1);
  EXPECT_EQ(pathPointBetween(nodeAt(layer, 2), nodeAt(layer, 3)), 0);  // adjacent
  EXPECT_EQ(pathPointBetween(nodeAt(layer, 5), nullptr), 0);           // end of the list

  // The selected node is one of the two points about to be removed. The selection has to end up
  // null, since it would otherwise point at a node no longer in the list. The point at position 1
  // lies outside the span and stays.
  testState.composition.currentKeyframe = nodeAt(layer, 3);
  removePathPointsBetween(&testState.composition, layer, nodeAt(layer, 2), nodeAt(layer, 5));
  EXPECT_EQ(keyFrames(layer), (Frames{2, kPoint, 10, 20}));
  EXPECT_EQ(testState.composition.currentKeyframe, nullptr);
}

// One call of insertKey and what it leaves behind. node is the position handed to the call. model
// is read before the call in every case, so it must be a valid position even where insertion is
// refused; inserted matters only when the result is kInsertKeyDone.
struct InsertCase {
  const char* name;
  int32_t endFrame;
  Frames before;
  int32_t node;
  int32_t where;
  int32_t result;
  Frames after;
  int32_t inserted;  // position of the new key
  int32_t model;     // position (before insertion) of the key it copies
};

// Names a case in the test's output.
void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }

// The where value for inserting behind the given node, as opposed to kInsertBefore.
constexpr int32_t kAfter = 0;

// Deriving from the fixture gives each case its own SetUp and TearDown, so a key inserted by one
// case can't affect the next.
class InsertKey : public LayerOps, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertKey, FramesAndListPosition) {
  const InsertCase& k = GetParam();
  Layer* layer = layerWithKeys(kSourceClip, 0, k.endFrame, k.before);
  // Every node gets its own width, 100, 102, 104 and so on, so the width of the new key shows
  // which node it was copied from.
  for (int32_t i = 0; i < lstCount(&layer->keyframes); ++i)
    nodeAt(layer, i)->width = static_cast<int16_t>(100 + 2 * i);
  Keyframe* node = nodeAt(layer, k.node);
  // Taken before the call, because insertion shifts the positions in the list and model counts in
  // the old one.
  const int16_t modelWidth = nodeAt(layer, k.model)->width;
  testState.composition.currentLayer = layer;
  testState.composition.currentKeyframe = node;

  EXPECT_EQ(insertKey(&testState, layer, node, k.where), k.result);
  EXPECT_EQ(keyFrames(layer), k.after);
  if (k.result == kInsertKeyDone) {
    Keyframe* key = nodeAt(layer, k.inserted);
    // The new key becomes the selection and the current frame follows it, so the two stay in step.
    EXPECT_EQ(testState.composition.currentKeyframe, key);
    EXPECT_EQ(testState.composition.currentFrame, key->frame);
    // Width comes from the copied key but position doesn't: the new key sits in the centre of the
    // 720 x 576 frame.
    EXPECT_EQ(key->x, 360);
    EXPECT_EQ(key->y, 288);
    EXPECT_EQ(key->width, modelWidth);
    EXPECT_EQ(testState.composition.modified, 1);
    // One insertion makes a single undo step, even where an old key also had to change its frame.
    EXPECT_EQ(lstCount(&testState.undo.undoHistory), 1);
    EXPECT_NE(layer->path, nullptr);
  } else {
    // A refused insertion leaves everything as it was: keys, selection, modified flag and undo
    // history.
    EXPECT_EQ(testState.composition.currentKeyframe, node);
    EXPECT_EQ(testState.composition.modified, 0);
    EXPECT_EQ(lstCount(&testState.undo.undoHistory), 0);
  }
}

// A new key goes halfway between its timed neighbours: after 0 with 10 next, it gets frame 5. At
// an end of the list the new key takes the end frame and the old one moves: after 20 in 0, 10, 20
// the old key goes to (10 + 20) / 2 = 15. A lone key is split over the range, 0 and 20. Result 2
// means the gap in question has no free frame. That holds even if there is room elsewhere: after
// 20 in 0, 19, 20 is refused although 1 to 18 are free.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertKey,
    ::testing::Values(
        InsertCase{"AfterAMiddleKey", 20, {0, 10, 20}, 0, kAfter, 0, {0, 5, 10, 20}, 1, 0},
        // The old last key makes room halfway back toward the key before it.
        InsertCase{"AfterTheLastKey", 20, {0, 10, 20}, 2, kAfter, 0, {0, 10, 15, 20}, 3, 2},
        // The old first key makes room halfway on toward the key after it.
        InsertCase{"BeforeTheFirstKey", 20, {0, 10, 20}, 0, kInsertBefore, 0, {0, 5, 10, 20}, 0, 0},
        InsertCase{"BeforeTheOnlyKey", 20, {0}, 0, kInsertBefore, 0, {0, 20}, 0, 0},
        InsertCase{"AfterTheOnlyKey", 20, {0}, 0, kAfter, 0, {0, 20}, 1, 0},
        // A path point is no key to copy: the timed key before it is.
        InsertCase{"AfterAPathPoint", 20, {0, kPoint, 10, 20}, 1, kAfter, 0, {0, kPoint, 5, 10, 20}, 2, 0},
        InsertCase{"BeforeAPathPoint", 20, {0, kPoint, 10, 20}, 1, kInsertBefore, 0, {0, 5, kPoint, 10, 20}, 1, 0},
        InsertCase{"BetweenConsecutiveFrames", 20, {0, 10, 11, 20}, 1, kAfter, 2, {0, 10, 11, 20}, 0, 0},
        InsertCase{"AfterTheLastOfTwoConsecutive", 20, {0, 19, 20}, 2, kAfter, 2, {0, 19, 20}, 0, 0},
        InsertCase{"BeforeTheFirstOfTwoConsecutive", 20, {0, 1, 20}, 0, kInsertBefore, 2, {0, 1, 20}, 0, 0},
        InsertCase{"EveryFrameTaken", 2, {0, 1, 2}, 0, kAfter, 2, {0, 1, 2}, 0, 0}),
    [](const ::testing::TestParamInfo<InsertCase>& p) { return std::string(p.param.name); });

// Key frames before trimming, the layer's time range, and the key frames expected afterwards.
struct TrimCase {
  Frames before;
  int32_t startFrame, endFrame;
  Frames after;
};

// Keys outside the range give way to keys on its two ends, while path points between the remaining
// keys stay. With all keys before the range, 0, 2, 4 against 5..15, both ends still get a key. A
// lone key goes to the start, 7 to 3 in 3..9, even though it was already inside.
TEST_F(LayerOps, TrimKeysToRange) {
  const TrimCase cases[] = {
      {{0, 10, 20}, 5, 15, {5, 10, 15}},
      {{0, 3, kPoint, 10, 17, 20}, 5, 15, {5, kPoint, 10, 15}},
      {{0, 2, 4}, 5, 15, {5, 15}},
      {{7}, 3, 9, {3}},
  };
  for (const TrimCase& t : cases) {
    Layer* layer = layerWithKeys(kSourceClip, t.startFrame, t.endFrame, t.before);
    trimKeysToRange(&testState.composition, layer);
    EXPECT_EQ(keyFrames(layer), t.after) << "range " << t.startFrame << ".." << t.endFrame;
  }
}

TEST_F(LayerOps, TrimmedCurrentKeyHandsTheSelectionBack) {
  Composition& c = testState.composition;
  Layer* layer = layerWithKeys(kSourceClip, 5, 15, {0, 10, 17, 20});
  c.currentLayer = layer;
  // The selected key at 17 lies past the end of the range but isn't the last one. The key at 15
  // doesn't inherit the selection; it falls back to the key at 10, and the current frame goes with
  // it.
  c.currentKeyframe = nodeAt(layer, 2);
  trimKeysToRange(&testState.composition, layer);
  EXPECT_EQ(keyFrames(layer), (Frames{5, 10, 15}));
  EXPECT_EQ(c.currentKeyframe, nodeAt(layer, 1));
  EXPECT_EQ(c.currentFrame, 10);
}

// Path points move by the same offset as timed keys, so the shape of the path is kept. Nothing is
// held inside the frame here: y goes from 200 to -100. The frames of the keys don't change.
TEST_F(LayerOps, MoveAllKeysShiftsEveryNode) {
  Layer* layer = layerWithKeys(kSourceClip, 0, 20, {0, kPoint, 20});
  const Frames before = keyFrames(layer);
  moveAllKeys(layer, 15, -300);
  EXPECT_EQ(nodeAt(layer, 0)->x, 115);
  EXPECT_EQ(nodeAt(layer, 0)->y, -100);
  EXPECT_EQ(nodeAt(layer, 1)->x, 120);
  EXPECT_EQ(nodeAt(layer, 1)->y, -40);
  EXPECT_EQ(nodeAt(layer, 2)->x, 315);
  EXPECT_EQ(keyFrames(layer), before);
}

// The extremes are spread over different nodes, a path point among them, so a bound that looked
// only at timed keys or at the ends of the list would miss one. Values outside the frame, such as
// 900 and -7, are reported as they are.
TEST_F(LayerOps, KeyBoundsAreTheTrueExtremes) {
  Layer* layer = layerWithKeys(kSourceClip, 0, 20, {0, kPoint, 10, 20});
  nodeAt(layer, 1)->x = -50;
  nodeAt(layer, 2)->y = 900;
  nodeAt(layer, 3)->y = -7;
  const KeyBounds b = keyBounds(layer);
  EXPECT_EQ(b.minX, -50);
  EXPECT_EQ(b.maxX, 300);
  EXPECT_EQ(b.minY, -7);
  EXPECT_EQ(b.maxY, 900);
}

// Moving the current key to either end of its range moves the whole path onto the
// edge of the area in which nodes may lie, and never beyond it.
TEST_F(LayerOps, MoveAllKeysRangeKeepsEveryNodeInTheArea) {
  Layer* layer = layerWithKeys(kSourceClip, 0, 20, {0, kPoint, 10, 20});
  nodeAt(layer, 1)->y = 500;
  Keyframe* current = nodeAt(layer, 2);
  // The range holds positions for the current key, not offsets. That key is at (200, 200) while
  // the path spans x 100..300 and y 200..500, so it can go left to -720 + 100 = -620 and down to
  // 1151 - 300 = 851.
  const KeyBounds range = moveAllKeysRange(&testState.composition, layer, current->x, current->y);
  struct Corner {
    int32_t x, y;
  };
  for (Corner corner : {Corner{range.minX, range.minY}, Corner{range.maxX, range.maxY}}) {
    // The offset is taken from where the current key is now. In the second round it starts from
    // the first corner, so the path crosses the whole area.
    moveAllKeys(layer, corner.x - current->x, corner.y - current->y);
    const KeyBounds b = keyBounds(layer);
    EXPECT_GE(b.minX, -720);
    EXPECT_GE(b.minY, -576);
    EXPECT_LE(b.maxX, 2 * 720 - 1);
    EXPECT_LE(b.maxY, 2 * 576 - 1);
    // Staying inside isn't enough: a range that was too narrow would pass the four checks above.
    // One side of the path has to touch the edge on each axis.
    EXPECT_TRUE(b.minX == -720 || b.maxX == 2 * 720 - 1);
    EXPECT_TRUE(b.minY == -576 || b.maxY == 2 * 576 - 1);
  }
}


class InterpolatedKey : public LayerOps {
 protected:
  // Two timed keys ten frames apart on a straight run from (100, 200) to (200, 200).
  Layer* pair(const Frames& frames = {0, 10}) {
    Layer* layer = layerWithKeys(kSourceClip, 0, 10, frames);
    // layerWithKeys leaves the path unbuilt, and insertInterpolatedKey fails without one, so it is
    // built here. A test that moves nodes afterwards has to rebuild it.
    EXPECT_EQ(rebuildLayerPath(&testState, layer), 0);
    return layer;
  }
};

TEST_F(InterpolatedKey, ValuesAndPositionBetweenTheKeys) {
  Layer* layer = pair();
  Keyframe* a = firstKey(layer);
  Keyframe* b = lastKey(layer);
  a->width = 100;
  a->height = 80;
  a->segmentType = 2;
  a->keepAspect = 0;
  b->width = 201;
  b->height = 61;
  b->opacity = 0;
  b->keepAspect = 1;
  // a shows the whole 720 x 576 frame: 0, 0, 719, 575.
  b->cropLeft = 10;
  b->cropTop = 20;
  b->cropRight = 109;
  b->cropBottom = 219;

  Keyframe* key = insertInterpolatedKey(&testState, layer, a, b, 5);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(nodeAt(layer, 1), key);
  EXPECT_EQ(key->kind, kKeyTimed);
  EXPECT_EQ(key->frame, 5);
  EXPECT_EQ(key->x, 150);
  EXPECT_EQ(key->y, 200);
  // Frame 5 is halfway from 0 to 10, and halves are cut off rather than rounded up: (100 + 201) /
  // 2 gives 150.
  EXPECT_EQ(key->width, 150);   // 150.5
  EXPECT_EQ(key->height, 70);   // 70.5
  EXPECT_EQ(key->opacity, 127); // 127.5
  EXPECT_EQ(key->cropLeft, 5);
  EXPECT_EQ(key->cropTop, 10);
  // The uncropped key counts with the full frame's edges: (719 + 109) / 2 = 414, and (575 + 219) /
  // 2 = 397 for the bottom.
  EXPECT_EQ(key->cropRight, 414);
  EXPECT_EQ(key->cropBottom, 397);
  // The segment type isn't taken from the first key, which has 2. keepAspect below does agree with
  // the first key rather than the second.
  EXPECT_EQ(key->segmentType, 1);
  EXPECT_EQ(key->easeOut, 1);
  EXPECT_EQ(key->easeIn, 1);
  EXPECT_EQ(key->keepAspect, 0);
  EXPECT_EQ(hostSession().errorsLogged, 0);
}

TEST_F(InterpolatedKey, GoesAfterThePathPointsThatComeBeforeIt) {
  Layer* layer = pair({0, kPoint, kPoint, 10});
  nodeAt(layer, 1)->x = 130;
  nodeAt(layer, 1)->y = 200;
  nodeAt(layer, 2)->x = 170;
  nodeAt(layer, 2)->y = 200;
  // The points were moved after pair() built the path, so the frames at which they are passed must
  // be worked out again.
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  // These two checks secure the setup: frame 5 falls between the points at x 130 and 170, so the
  // new key belongs between them in the list.
  ASSERT_LE(pathPointFrame(layer, nodeAt(layer, 1)), 5);
  ASSERT_GT(pathPointFrame(layer, nodeAt(layer, 2)), 5);
  ASSERT_NE(insertInterpolatedKey(&testState, layer, firstKey(layer), lastKey(layer), 5), nullptr);
  EXPECT_EQ(keyFrames(layer), (Frames{0, kPoint, 5, kPoint, 10}));
}

TEST_F(InterpolatedKey, FailsWithoutPathOrSourceSize) {
  Layer* unbuilt = layerWithKeys(kSourceClip, 0, 10, {0, 10});
  EXPECT_EQ(insertInterpolatedKey(&testState, unbuilt, firstKey(unbuilt), lastKey(unbuilt), 5),
            nullptr);
  EXPECT_EQ(keyFrames(unbuilt), (Frames{0, 10}));
  EXPECT_EQ(hostSession().errorsLogged, 1);

  // A crop between keys of an image that cannot be read has no size to count from.
  Layer* still = pair();
  // Changed only after the path was built, so that this failure comes from the source's size and
  // not from a lacking path.
  still->sourceType = kSourceStill;
  firstKey(still)->cropLeft = 0;
  EXPECT_EQ(insertInterpolatedKey(&testState, still, firstKey(still), lastKey(still), 5), nullptr);
  EXPECT_EQ(keyFrames(still), (Frames{0, 10}));
  // The count goes on from the 1 of the first failure. It is a lower bound because reading the
  // image may log errors of its own.
  EXPECT_GE(hostSession().errorsLogged, 2);
}

// The first key's turn and the frame to split it at, then the new key's angle and the whole turns
// left on the first key and given to the new one.
struct TurnCase {
  int32_t direction;
  double from, to;
  uint32_t extraTurns;
  int32_t frame;
  double angle;
  uint32_t fromTurns, newTurns;
};

// The two halves of a split turn sweep exactly what the whole did, in the first key's
// direction, with each half's whole turns counted past the plain way between its ends.
TEST_F(InterpolatedKey, AngleRunsInTheFirstKeysDirectionAndSharesItsTurns) {
  // Three extra turns from 0 to 90 sweep 3 * 360 + 90 = 1170 degrees in ten frames. At frame 1 the
  // angle is 117 and 1053 remain; the plain way from 117 on to 90 is 333, which leaves 720, so the
  // new key gets 2 turns. At frame 9 the shares swap. Backward from 90 to 0 with one extra turn is
  // 450 degrees: 90 - 225 = -135, stored as 225.
  const TurnCase cases[] = {
      {1, 0, 90, 0, 5, 45, 0, 0},
      {1, 350, 10, 0, 2, 354, 0, 0},      // forward across 0
      {1, 350, 10, 0, 5, 0, 0, 0},        // landing on 0 is no turn
      {1, 0, 0, 2, 5, 0, 1, 1},           // halfway through two turns: one each
      {1, 0, 90, 3, 1, 117, 0, 2},        // 1170 degrees in all
      {1, 0, 90, 3, 9, 333, 2, 0},
      {1, 350, 10, 1, 5, 180, 0, 0},      // 380 degrees: 190 each, no whole turn
      {0, 90, 0, 0, 5, 45, 0, 0},
      {0, 10, 350, 0, 5, 0, 0, 0},        // backward across 0
      {0, 90, 0, 1, 5, 225, 0, 0},        // 450 degrees down: 225 each
  };
  for (const TurnCase& t : cases) {
    // A new layer for each case, since the insertion adds a key and rewrites the first key's
    // extraTurns.
    Layer* layer = pair();
    Keyframe* a = firstKey(layer);
    a->turnDirection = t.direction;
    a->angle = t.from;
    a->extraTurns = t.extraTurns;
    lastKey(layer)->angle = t.to;
    Keyframe* key = insertInterpolatedKey(&testState, layer, a, lastKey(layer), t.frame);
    ASSERT_NE(key, nullptr);
    SCOPED_TRACE(testing::Message() << "from " << t.from << " to " << t.to << " direction "
                                    << t.direction << " turns " << t.extraTurns);
    EXPECT_DOUBLE_EQ(key->angle, t.angle);
    // The first key now describes only the part up to the new key, so its turn count is lowered in
    // place.
    EXPECT_EQ(a->extraTurns, t.fromTurns);
    EXPECT_EQ(key->extraTurns, t.newTurns);
    EXPECT_EQ(key->turnDirection, t.direction);
    // Angles are brought into 0 up to but not including 360: 350 plus 10 is stored as 0.
    EXPECT_LT(key->angle, 360.0);
    EXPECT_GE(key->angle, 0.0);
  }
}

}  // namespace
