// Nodes from keys, per-field positions, easing, constant speed on curves,
// rebuilds, bad input, the preview geometry and the path-point frame.
#include <cmath>

#include "splpath/path_internal.h"
#include "support/path_fixture.h"

namespace {

// The tests edit the shared testState and hostSession() and then compare absolute values such as
// busyPointerShown == 1, so they depend on this SetUp running before each of them.
class PathTimingTest : public ::testing::Test {
 protected:
  void SetUp() override { home = useTestFrame(720, 576); }
  std::string home;
};

// Indexes the tables by field, two per frame, so i = 20 is the first field of the eleventh frame.
// There is no bounds or null check: rebuildLayerPath must have succeeded first.
PathPoint entry(const Layer* layer, int32_t i) { return {layer->path->fieldX[i], layer->path->fieldY[i]}; }
// No tolerance here: the expected points are recomputed with the same operations in the same order
// as the tables, so even the rounding has to agree.
bool samePoint(PathPoint a, PathPoint b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }
double distance(PathPoint a, PathPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Phase length: n / 2 - sqrt(n^2 / 4 - length / a), truncated.
int32_t phaseOf(int32_t n, double length, double a) {
  // Keeps length / a from dividing by zero when there is no acceleration at all.
  if (a == 0.0) return 0;
  // This is the smaller root v of v * (n - v) * a = length. With n = 100, length = 1000 and a =
  // 0.5 it gives 50 - sqrt(500) = 27.64, so 27. It needs length / a <= n * n / 4; beyond that the
  // root is of a negative number and the cast has no defined result.
  return static_cast<int32_t>(n / 2.0 - std::sqrt(static_cast<double>(n) * n / 4.0 - length / a));
}

// ---------------------------------------------------------------------------
// Nodes from keys

TEST_F(PathTimingTest, NodesCopyTheKeys) {
  Layer* layer = makeLayer(5, 60, {timedKey(100, 200, 5, 2, 3, 4), timedKey(300, 250, 15, 1, 2, 1),
                                   pathPoint(350, 100), pathPoint(400, 120), timedKey(500, 300, 40, 2, 1, 3)});
  // Changed on a path point, so the loop below also proves that segment type and ease are copied
  // for path points and not just for timed keys.
  keyAt(layer, 2)->segmentType = 2;
  keyAt(layer, 2)->easeIn = 4;
  ASSERT_EQ(buildPathNodes(layer), 0);
  SplinePath* path = layer->path;
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(lstCount(&path->nodes), 5);
  // Frames up to the next timed key, skipping path points: 15 - 5 = 10, then 40 - 15 = 25 across
  // the two points. Path points and the last key have 0.
  const int32_t expectedFrames[] = {10, 25, 0, 0, 0};
  for (int32_t i = 0; i < 5; ++i) {
    const PathNode* node = nodeAt(path, i);
    const Keyframe* key = keyAt(layer, i);
    EXPECT_EQ(node->kind, key->kind);
    EXPECT_EQ(node->x, static_cast<double>(key->x));
    EXPECT_EQ(node->y, static_cast<double>(key->y));
    EXPECT_EQ(node->segmentType, key->segmentType);
    EXPECT_EQ(node->easeOut, key->easeOut);
    EXPECT_EQ(node->easeIn, key->easeIn);
    EXPECT_EQ(node->exponent, 0.0);
    EXPECT_EQ(node->framesToNextKey, expectedFrames[i]) << i;
  }
  // No polyline or tables yet: those come from the rebuild.
  EXPECT_EQ(lstCount(&path->segments), 0);
  EXPECT_EQ(path->fieldX, nullptr);
}

TEST_F(PathTimingTest, BuildingNodesReplacesThePath) {
  Layer* layer = makeLayer(0, 20, {timedKey(100, 200, 0), timedKey(300, 250, 10)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  SplinePath* before = layer->path;
  // Taken before the second build, so the check below compares addresses without reading through
  // the old path. Equal pointers mean the table itself was handed over, not copied.
  const double* tables = before->fieldX;
  ASSERT_EQ(buildPathNodes(layer), 0);
  EXPECT_NE(layer->path, nullptr);
  EXPECT_EQ(lstCount(&layer->path->nodes), 2);
  // The built parts move over until they are rebuilt.
  EXPECT_EQ(layer->path->fieldX, tables);
  EXPECT_EQ(lstCount(&layer->path->segments), 1);
}

TEST_F(PathTimingTest, NoLayerNoPath) {
  EXPECT_EQ(buildPathNodes(nullptr), -1);
  EXPECT_EQ(rebuildLayerPath(&testState, nullptr), -1);
  EXPECT_EQ(hostSession().errorsLogged, 2);
}

// ---------------------------------------------------------------------------
// Straight lines

TEST_F(PathTimingTest, OneKeyWritesItsPositionTwice) {
  Layer* layer = makeLayer(0, 9, {timedKey(123, 321, 0)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  SplinePath* path = layer->path;
  // Both end frames count: 0 to 9 is 10 frames, at two fields each.
  ASSERT_EQ(path->fieldCount, 20);
  // A lone key has no following key to move towards, so it fills just its own frame's two fields.
  EXPECT_EQ(path->fieldsWritten, 2);
  EXPECT_EQ(path->fieldX[0], 123.0);
  EXPECT_EQ(path->fieldY[0], 321.0);
  EXPECT_EQ(path->fieldX[1], 123.0);
  EXPECT_EQ(path->fieldY[1], 321.0);
  // The tables start out zeroed, which is what makes an entry that was not written recognisable.
  for (int32_t i = 2; i < 20; ++i) EXPECT_EQ(path->fieldX[i], 0.0);  // nothing else written
}

TEST_F(PathTimingTest, TwoKeysTenFramesApartMoveInEqualSteps) {
  Layer* layer = makeLayer(0, 10, {timedKey(100, 200, 0), timedKey(300, 250, 10)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  SplinePath* path = layer->path;
  ASSERT_EQ(path->fieldCount, 22);
  // The pair fills 10 * 2 = 20 fields and the last key adds two, which here is exactly the whole
  // table of 11 frames.
  EXPECT_EQ(path->fieldsWritten, 22);
  // y comes from the line equation at each x, not from its own running sum. Here k = 0.25 and q =
  // 175, so field 1 at x = 110 has y = 202.5.
  const double k = 50.0 / 200.0, q = 250.0 - k * 300.0;
  double x = 100.0;
  for (int32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(path->fieldX[i], x) << i;
    EXPECT_EQ(path->fieldY[i], k * x + q) << i;
    x += 10.0;  // repeated addition of D / N
  }
  // The closing key is written from its own coordinates, so no rounding from the repeated
  // additions reaches it.
  for (int32_t i = 20; i < 22; ++i) {
    EXPECT_EQ(path->fieldX[i], 300.0);
    EXPECT_EQ(path->fieldY[i], 250.0);
  }
}

TEST_F(PathTimingTest, VerticalMoveStillMovesInY) {
  Layer* layer = makeLayer(0, 10, {timedKey(300, 100, 0), timedKey(300, 400, 10)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  SplinePath* path = layer->path;
  // x2 becomes 300.01: x creeps by 0.0005 per field and y follows the steep line.
  const double x2 = 300.0 + 0.01;
  // Without the 0.01 the slope would divide by zero. With it k is about 30000, and a step of
  // 0.0005 in x moves y by 15.
  const double k = 300.0 / (x2 - 300.0), q = 400.0 - k * x2;
  double x = 300.0;
  for (int32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(path->fieldX[i], x);
    EXPECT_EQ(path->fieldY[i], k * x + q);
    // The steep slope magnifies rounding in x, so the ideal position can be met only within a
    // tolerance, while the line above matches the same arithmetic exactly.
    EXPECT_NEAR(path->fieldY[i], 100.0 + 15.0 * i, 1e-6);
    x += (x2 - 300.0) / 20;
  }
  // The nudge to 300.01 applies to the movement alone; the key's own fields hold its real x.
  EXPECT_EQ(path->fieldX[20], 300.0);
  EXPECT_EQ(path->fieldY[20], 400.0);
}

TEST(EasedLine, EaseOutSoftOverOneHundredFields) {
  std::vector<double> xs(100), ys(100);
  easedLine(100, 2, 1, {0, 0}, {1000, 500}, xs.data(), ys.data());
  // f = 10, r = 0.2, A = 0.5; v = 50 - sqrt(2500 - 2000) = 27.6.
  const double a = (10.0 / 100.0) / 0.2;
  const int32_t vi = phaseOf(100, 1000.0, a);
  ASSERT_EQ(vi, 27);
  for (int32_t j = 0; j < vi; ++j) {
    EXPECT_EQ(xs[j], static_cast<double>(j) * j * a / 2.0) << j;
    if (j >= 1) {
      // Each accelerating step must be longer than the one before; the first has no predecessor
      // and is compared with 0.
      EXPECT_GT(xs[j] - xs[j - 1], j >= 2 ? xs[j - 1] - xs[j - 2] : 0.0) << j;
    }
  }
  // Position 27 on the accelerating curve, 182.25, opens the constant stretch, while the last
  // accelerating entry is j = 26 at 169. Starting the stretch at 169 would write that position
  // twice.
  const double s1 = 27.0 * 27.0 * a / 2.0;
  // The remaining 817.75 is divided over the 73 fields left, about 11.2 each, so the last entry
  // stops near 988.8 and leaves 1000 to the key's own fields.
  const double step = (1000.0 - s1) / 73;
  double x = s1;
  for (int32_t i = vi; i < 100; ++i) {
    EXPECT_EQ(xs[i], x) << i;
    x += step;
  }
  // The constant stretch starts one step after the last accelerating entry and ends one
  // step before the key: no position repeats.
  for (int32_t i = 1; i < 100; ++i) EXPECT_GT(xs[i], xs[i - 1]) << i;
  EXPECT_LT(xs[99], 1000.0);
  for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(ys[i], 0.5 * xs[i] + 0.0);
}

TEST(EasedLine, EaseInEndsOnTheKey) {
  std::vector<double> xs(100), ys(100);
  easedLine(100, 1, 2, {0, 0}, {1000, 0}, xs.data(), ys.data());
  // Same value as the ease-out case, 0.5, since the length and the field count are equal.
  const double g = (10.0 / 100.0) / 0.2;
  // ui = 27 positions x2 - j^2 G / 2 for j = 26 .. 0 close the line; M = 73 before them.
  for (int32_t j = 0; j < 27; ++j) EXPECT_EQ(xs[99 - j], 1000.0 - static_cast<double>(j) * j * g / 2.0);
  // The first decelerating entry is j = 26, not 27, because j = 0 takes the last field. That puts
  // it at 1000 - 169 = 831, and 73 equal steps lead from 0 up to it.
  const double s2 = 1000.0 - 26.0 * 26.0 * g / 2.0;
  const double step = (s2 - 0.0) / 73;
  double x = 0.0;
  for (int32_t i = 0; i < 73; ++i) {
    EXPECT_EQ(xs[i], x);
    x += step;
  }
  // Covers the join as well: the last constant entry is one step short of 831, so the two
  // stretches do not share a position.
  for (int32_t i = 1; i < 100; ++i) EXPECT_GT(xs[i], xs[i - 1]);
}

TEST(EasedLine, EaseStrengthsAccelerateOverLessOfTheLine) {
  // About 28 %, 11 % and 5 % of the line for ease 2, 3 and 4.
  const int32_t expected[] = {0, 0, 276, 112, 52};
  for (int32_t ease = 2; ease <= 4; ++ease) {
    std::vector<double> xs(1000), ys(1000);
    easedLine(1000, ease, 1, {0, 0}, {1000, 0}, xs.data(), ys.data());
    // Reads the acceleration back from the output instead of recomputing it, so the phase length
    // is checked against what easedLine really used.
    const double a = xs[1] * 2.0;  // entry 1 is A / 2
    EXPECT_EQ(phaseOf(1000, 1000.0, a), expected[ease]);
    const int32_t vi = expected[ease];
    // Entries up to vi accelerate; the step after them is constant.
    EXPECT_EQ(xs[vi - 1], static_cast<double>(vi - 1) * (vi - 1) * a / 2.0);
    // The constant stretch is a running sum, so equal steps can differ in their last bits; hence
    // the tolerance.
    EXPECT_NEAR(xs[vi + 2] - xs[vi + 1], xs[vi + 1] - xs[vi], 1e-9);
    for (int32_t i = 1; i < 1000; ++i) ASSERT_GT(xs[i], xs[i - 1]) << ease << " " << i;
  }
}

TEST(EasedLine, BothEasesMovingLeft) {
  std::vector<double> xs(200), ys(200);
  easedLine(200, 4, 3, {600, 100}, {100, 300}, xs.data(), ys.data());
  EXPECT_EQ(xs[0], 600.0);
  EXPECT_EQ(xs[199], 100.0);  // the last decelerating entry is x2 itself (j = 0)
  // For a move to the left the order reverses: x has to fall strictly through acceleration,
  // constant stretch and deceleration.
  for (int32_t i = 1; i < 200; ++i) EXPECT_LT(xs[i], xs[i - 1]) << i;
  // k = -0.4 and q = 340, so the line gives y = 100 at x = 600 and y = 300 at x = 100.
  const double k = 200.0 / -500.0, q = 300.0 - k * 100.0;
  for (int32_t i = 0; i < 200; ++i) EXPECT_EQ(ys[i], k * xs[i] + q);
}

TEST(EasedLine, NoCountNoEntries) {
  // The -1 values are markers: one that survives shows that easedLine left the entry alone.
  double xs[2] = {-1, -1}, ys[2] = {-1, -1};
  easedLine(0, 2, 2, {0, 0}, {100, 0}, xs, ys);
  easedLine(-4, 1, 1, {0, 0}, {100, 0}, xs, ys);
  EXPECT_EQ(xs[0], -1.0);
  easedLine(1, 4, 4, {7, 8}, {100, 0}, xs, ys);  // too short to ease: the start
  // Start and end differ in x, so 7.0 shows that a single entry takes the start and not the
  // target.
  EXPECT_EQ(xs[0], 7.0);
  // y passes through the line equation with slope -8 / 93, which is not exact in binary, so 8 may
  // be missed by a rounding error.
  EXPECT_NEAR(ys[0], 8.0, 1e-12);
  EXPECT_EQ(xs[1], -1.0);
}

TEST_F(PathTimingTest, EasedKeyPairInTheTables) {
  Layer* layer = makeLayer(0, 50, {timedKey(100, 100, 0, 2, 2, 1), timedKey(600, 400, 50, 1, 1, 3)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  std::vector<double> xs(100), ys(100);
  // The pair takes its ease-out from the first key (2) and its ease-in from the second (3). The
  // first key's ease-in and the second key's ease-out play no part between them.
  easedLine(100, 2, 3, {100, 100}, {600, 400}, xs.data(), ys.data());
  for (int32_t i = 0; i < 100; ++i) {
    EXPECT_EQ(layer->path->fieldX[i], xs[i]);
    EXPECT_EQ(layer->path->fieldY[i], ys[i]);
  }
}

TEST_F(PathTimingTest, TwoNodesAreAStraightLineWhateverTheirType) {
  // Segment type 1 gives a curve when path points follow, but with two nodes the result must equal
  // the straight line computed below.
  Layer* layer = makeLayer(0, 20, {timedKey(100, 100, 0, 1), timedKey(200, 400, 20)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  std::vector<double> xs(40), ys(40);
  easedLine(40, 1, 1, {100, 100}, {200, 400}, xs.data(), ys.data());
  for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(layer->path->fieldX[i], xs[i]);
}

TEST_F(PathTimingTest, KeyPairsFillConsecutiveFields) {
  Layer* layer = makeLayer(0, 40, {timedKey(100, 100, 0, 2), timedKey(200, 100, 10, 2), timedKey(200, 400, 25)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  SplinePath* path = layer->path;
  // The pairs fill fields 0 to 19 and 20 to 49, and the last key fields 50 and 51. The layer runs
  // to frame 40, so the rest of its 82 fields stay unwritten.
  EXPECT_EQ(path->fieldsWritten, 52);
  EXPECT_EQ(path->fieldX[0], 100.0);
  EXPECT_EQ(path->fieldX[20], 200.0);  // the second pair starts at its key
  // The second pair is vertical, so its y comes from a very steep line and is exact only within
  // rounding; the last key's y below is exact.
  EXPECT_NEAR(path->fieldY[20], 100.0, 1e-6);
  EXPECT_EQ(path->fieldX[50], 200.0);
  EXPECT_EQ(path->fieldY[50], 400.0);
  EXPECT_EQ(path->fieldY[51], 400.0);
}

// ---------------------------------------------------------------------------
// Curves with constant speed

TEST_F(PathTimingTest, CurveEntriesAreEvenlySpacedByArcLength) {
  Layer* layer = makeLayer(0, 60, {timedKey(100, 300, 0), pathPoint(300, 100), pathPoint(500, 300),
                                   timedKey(700, 100, 60)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  SplinePath* path = layer->path;
  const PathNode* key = nodeAt(path, 0);
  // The second argument is the number of path points between this timed key and the next.
  const double length = curveLength(key, 2);
  const double step = length / 120;
  // Must grow by repeated addition, as in the table builder. Computing i * step would round
  // differently and could pick a neighbouring polyline point.
  double d = 0.0;
  double minGap = 1e9, maxGap = 0.0;
  for (int32_t i = 0; i < 120; ++i) {
    // Entry i sits at distance i x L / N (repeated addition) along the fine polyline.
    EXPECT_TRUE(samePoint(entry(layer, i), pointAtDistance(key, 2, d))) << i;
    d += step;
    if (i > 0) {
      const double gap = distance(entry(layer, i - 1), entry(layer, i));
      minGap = std::min(minGap, gap);
      maxGap = std::max(maxGap, gap);
    }
  }
  // Gaps vary slightly because each entry is snapped to a point of the fine polyline and the
  // distance is measured straight across, not along the curve.
  EXPECT_GT(minGap, step * 0.99);
  EXPECT_LT(maxGap, step * 1.01);
  EXPECT_EQ(path->fieldX[120], 700.0);
  EXPECT_EQ(path->fieldY[121], 100.0);
  // The lookup's polyline is slightly longer than the length walk's: the last entry
  // ends a little before the key.
  EXPECT_GT(distance(entry(layer, 119), {700, 100}), 0.0);
  EXPECT_LT(distance(entry(layer, 119), {700, 100}), step * 1.05);
}

TEST_F(PathTimingTest, NoRepeatedPositionWhereAccelerationEnds) {
  for (int32_t ease = 2; ease <= 4; ++ease) {
    Layer* layer = makeLayer(0, 60, {timedKey(100, 300, 0, 1, ease, 1), pathPoint(300, 100),
                                     pathPoint(500, 300), timedKey(700, 100, 60, 1, 1, ease)});
    ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
    const PathNode* key = nodeAt(layer->path, 0);
    const double length = curveLength(key, 2);
    // The length per field and the duration have to be passed just as the table builder passes
    // them, or the exact comparisons below would fail.
    const double a = easeAcceleration(ease, length / 120, 120 / 500.0);
    const int32_t vi = phaseOf(120, length, a);
    // Ensures that entry vi - 1 exists and is not the start itself, so the comparisons around vi
    // really look at the end of the acceleration.
    ASSERT_GT(vi, 1);
    // The constant stretch starts at vi^2 A / 2, one step after the last accelerating one.
    EXPECT_TRUE(samePoint(entry(layer, vi), pointAtDistance(key, 2, vi * static_cast<double>(vi) * a / 2.0)));
    EXPECT_FALSE(samePoint(entry(layer, vi - 1), entry(layer, vi))) << ease;
    EXPECT_FALSE(samePoint(entry(layer, vi), entry(layer, vi + 1))) << ease;
    // Nowhere along the pair does a position repeat (the key's two fields aside).
    for (int32_t i = 1; i < 121; ++i)
      EXPECT_FALSE(samePoint(entry(layer, i - 1), entry(layer, i))) << ease << " " << i;
  }
}

TEST_F(PathTimingTest, EaseOutOnACurveAcceleratesThenKeepsSpeed) {
  Layer* layer = makeLayer(0, 100, {timedKey(100, 300, 0, 1, 2, 1), pathPoint(400, 100),
                                    timedKey(700, 300, 100)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  const PathNode* key = nodeAt(layer->path, 0);
  const double length = curveLength(key, 1);
  const double a = easeAcceleration(2, length / 200, 200 / 500.0);
  const int32_t vi = phaseOf(200, length, a);
  // Ease 2 accelerates over a share of 0.5 - sqrt(0.05) = 0.276 of the fields: 200 * 0.276 is
  // about 55.
  EXPECT_NEAR(vi, 55, 1);  // about 28 % of the fields
  for (int32_t j = 0; j < vi; ++j)
    EXPECT_TRUE(samePoint(entry(layer, j), pointAtDistance(key, 1, static_cast<double>(j) * j * a / 2.0))) << j;
  // Growing steps while accelerating, even steps after.
  EXPECT_LT(distance(entry(layer, 5), entry(layer, 6)), distance(entry(layer, 40), entry(layer, 41)));
  // Fields 100 and 150 both lie well past the acceleration, which ends near field 55, so their
  // steps should agree apart from snapping to polyline points.
  const double constant = distance(entry(layer, 100), entry(layer, 101));
  EXPECT_NEAR(distance(entry(layer, 150), entry(layer, 151)), constant, constant * 0.02);
}

TEST_F(PathTimingTest, ZeroLengthCurveRepeatsTheNearbyPoint) {
  for (int32_t ease = 1; ease <= 4; ++ease) {
    Layer* layer = makeLayer(0, 10, {timedKey(200, 200, 0, 1, ease, ease), pathPoint(200, 200),
                                     timedKey(200, 200, 10, 1, ease, ease)});
    ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
    const PathNode* key = nodeAt(layer->path, 0);
    // With length 0 both the step and the acceleration are 0. Every ease is tried because a 0 / 0
    // in the phase formula would put NaN into the tables, and the comparisons below would then
    // fail.
    EXPECT_EQ(curveLength(key, 1), 0.0);
    const PathPoint nearby = pointAtDistance(key, 1, 0.0);
    for (int32_t i = 0; i < 20; ++i) {
      EXPECT_TRUE(samePoint(entry(layer, i), nearby)) << i;
      EXPECT_EQ(entry(layer, i).x, 200.0);
      EXPECT_EQ(entry(layer, i).y, 200.0);
    }
    // The curve still takes its 20 fields and the key its two; zero length does not shorten the
    // pair.
    EXPECT_EQ(layer->path->fieldsWritten, 22);
  }
}

TEST_F(PathTimingTest, PointAtDistanceWalksTheFinePolyline) {
  PathGuard path(makePath({timed(100, 300, 10), point(400, 100), timed(700, 300)}));
  const PathNode* key = nodeAt(path, 0);
  PathPoint p0, p3;
  // A curve piece also depends on the points on either side of it; for the first piece these are
  // derived from the nodes.
  curveNeighbours(key, &p0, &p3);
  const CurveCubic first = curveSegment(p0, {100, 300}, {400, 100}, p3, 0.0);
  // Distance 0 (or less): the first taken point, s = 0.0001, not the start.
  EXPECT_TRUE(samePoint(pointAtDistance(key, 1, 0.0), curvePoint(first, 1 / 10000.0)));
  EXPECT_TRUE(samePoint(pointAtDistance(key, 1, -5.0), curvePoint(first, 1 / 10000.0)));
  // Past the polyline's end: the next timed key exactly.
  const PathPoint end = pointAtDistance(key, 1, 1e9);
  EXPECT_EQ(end.x, 700.0);
  EXPECT_EQ(end.y, 300.0);
  // Just past the first step's distance: the second taken point.
  const double firstStep = pointDistance(curvePoint(first, 0.0), curvePoint(first, 1 / 10000.0));
  EXPECT_TRUE(samePoint(pointAtDistance(key, 1, firstStep), curvePoint(first, 1 / 10000.0)));
  // nextafter gives the smallest double above firstStep. Together with the check before it, this
  // fixes the rule: the result is the first taken point whose summed length is at least the
  // distance asked for.
  EXPECT_TRUE(samePoint(pointAtDistance(key, 1, std::nextafter(firstStep, INFINITY)), curvePoint(first, 2 / 10000.0)));
}

TEST_F(PathTimingTest, StraightLineThenCurve) {
  Layer* layer = makeLayer(0, 30, {timedKey(100, 100, 0, 2, 1, 1), timedKey(300, 200, 10), pathPoint(450, 300),
                                   timedKey(600, 100, 30)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  std::vector<double> xs(20), ys(20);
  easedLine(20, 1, 1, {100, 100}, {300, 200}, xs.data(), ys.data());
  for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(layer->path->fieldX[i], xs[i]);
  const PathNode* key = nodeAt(layer->path, 1);
  // A curve does not open exactly on its key: field 20 holds the first taken point, a
  // ten-thousandth into the piece, and not (300, 200).
  EXPECT_TRUE(samePoint(entry(layer, 20), pointAtDistance(key, 1, 0.0)));
  EXPECT_EQ(layer->path->fieldsWritten, 62);
}

// ---------------------------------------------------------------------------
// Rebuilds, the busy pointer and bad input

TEST_F(PathTimingTest, RebuildMakesPolylineAndTablesUnderTheBusyPointer) {
  Layer* layer = makeLayer(0, 30, {timedKey(100, 100, 0), pathPoint(300, 400), timedKey(600, 100, 30)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  // One polyline piece per gap between neighbouring nodes, path points included: three nodes give
  // two.
  EXPECT_EQ(lstCount(&layer->path->segments), 2);
  EXPECT_EQ(layer->path->fieldCount, 62);
  // One rebuild shows the pointer once, although it makes both the polyline and the tables, and
  // has put it away again on return.
  EXPECT_EQ(hostSession().busyPointerShown, 1);
  EXPECT_FALSE(hostSession().busyPointer);
  EXPECT_EQ(hostSession().errorsLogged, 0);
}

TEST_F(PathTimingTest, PolylineIsInPreviewPixels) {
  testState.editor.zoomedOut = 1;
  Layer* layer = makeLayer(0, 30, {timedKey(90, 60, 0), timedKey(630, 480, 30)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  const PreviewGeometry& g = testState.previewGeometry;
  // The test does not compute the geometry itself, so a divisor of 3 shows that the rebuild
  // refreshed it from the zoomedOut flag.
  ASSERT_EQ(g.zoomDivisor, 3);
  PathSegment* s = segmentAt(layer->path, 0);
  // The scale counts frame pixels per preview pixel, hence the division; the inset then moves the
  // point to where the reduced picture begins.
  EXPECT_EQ(s->xs[0], 90.0 / g.scaleX + g.insetX);
  EXPECT_EQ(s->ys[0], 60.0 / g.scaleY + g.insetY);
  EXPECT_EQ(s->xs[s->pointCount - 1], 630.0 / g.scaleX + g.insetX);
}

TEST_F(PathTimingTest, RebuildAllPathsBuildsEveryLayer) {
  Layer* first = makeLayer(0, 10, {timedKey(100, 100, 0), timedKey(200, 100, 10)});
  Layer* second = makeLayer(5, 15, {timedKey(300, 300, 5), pathPoint(350, 200), timedKey(400, 300, 15)});
  // Starts with a path point, so there is no timed key to measure from and the build must fail.
  Layer* broken = makeLayer(0, 10, {pathPoint(100, 100), timedKey(200, 100, 10)});
  rebuildAllPaths(&testState);
  ASSERT_NE(first->path, nullptr);
  ASSERT_NE(second->path, nullptr);
  EXPECT_EQ(first->path->fieldsWritten, 22);
  EXPECT_EQ(second->path->fieldsWritten, 22);
  // Tables count from the layer's startFrame: entry 20 is frame 5 + 10 = 15, the last key.
  EXPECT_EQ(second->path->fieldX[20], 400.0);
  // A bad layer fails alone.
  ASSERT_NE(broken->path, nullptr);
  // The nodes exist even though they are unusable; the tables were not built, and no earlier ones
  // existed to keep.
  EXPECT_EQ(broken->path->fieldX, nullptr);
}

// Keeps addresses as well as copied contents, so a comparison notices both a rebuild into new
// memory and a change made in place. The segment and table pointers are borrowed and serve for
// comparison alone.
struct Snapshot {
  std::vector<PathSegment*> segments;
  std::vector<std::vector<double>> points;
  double* fieldX;
  std::vector<double> xs, ys;
};

Snapshot snapshotOf(SplinePath* path) {
  Snapshot s;
  for (int32_t i = 0; i < lstCount(&path->segments); ++i) {
    PathSegment* segment = segmentAt(path, i);
    s.segments.push_back(segment);
    s.points.push_back(tableOf(segment->xs, segment->pointCount));
    s.points.push_back(tableOf(segment->ys, segment->pointCount));
  }
  s.fieldX = path->fieldX;
  s.xs = tableOf(path->fieldX, path->fieldCount);
  s.ys = tableOf(path->fieldY, path->fieldCount);
  return s;
}

void expectUnchanged(const Snapshot& before, SplinePath* path) {
  const Snapshot after = snapshotOf(path);
  EXPECT_EQ(after.segments, before.segments);
  // The loop below indexes both lists by the size of the first, so a difference has to stop here.
  // ASSERT leaves just this helper; the calling test goes on.
  ASSERT_EQ(after.points.size(), before.points.size());
  for (size_t i = 0; i < before.points.size(); ++i) EXPECT_TRUE(sameBits(before.points[i], after.points[i]));
  EXPECT_EQ(after.fieldX, before.fieldX);
  EXPECT_TRUE(sameBits(before.xs, after.xs));
  EXPECT_TRUE(sameBits(before.ys, after.ys));
}

TEST_F(PathTimingTest, UnusableKeysLeaveThePreviousPathInPlace) {
  struct Breakage {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each damages one key
    // of an otherwise good layer.
    void (*apply)(Layer*);
  };
  const Breakage breakages[] = {
      {"outside the area", [](Layer* l) { keyAt(l, 1)->x = 3 * 720; }},
      {"path point first", [](Layer* l) { keyAt(l, 0)->kind = kKeyPathPoint; }},
      {"path point last", [](Layer* l) { keyAt(l, 3)->kind = kKeyPathPoint; }},
      {"straight into a path point", [](Layer* l) { keyAt(l, 0)->segmentType = 2; }},
  };
  for (const Breakage& b : breakages) {
    home = useTestFrame(720, 576);
    Layer* layer = makeLayer(0, 30, {timedKey(100, 100, 0), pathPoint(300, 400), pathPoint(450, 200),
                                     timedKey(600, 100, 30)});
    ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
    const Snapshot before = snapshotOf(layer->path);
    b.apply(layer);
    EXPECT_EQ(rebuildLayerPath(&testState, layer), -1) << b.name;
    // The failed rebuild leaves the bad keys' nodes in layer->path beside the earlier polyline and
    // tables. That is why the direct calls below fail on the same path and must also keep the
    // built parts.
    expectUnchanged(before, layer->path);
    EXPECT_GE(hostSession().errorsLogged, 1) << b.name;
    EXPECT_NE(hostLog().find("error splpath:"), std::string::npos) << b.name;
    EXPECT_FALSE(hostSession().busyPointer);
    // Direct calls fail the same way.
    EXPECT_EQ(pathBuildFieldTables(layer->path, 31, testFrame()), -1);
    EXPECT_EQ(pathBuildSegments(layer->path, testFrame(), mapping(0, 1.0, 0, 1.0)), -1);
    expectUnchanged(before, layer->path);
  }
}

TEST_F(PathTimingTest, TimeRangeWithoutFieldsWritesNothing) {
  // The range ends one frame before it starts: 9 - 10 + 1 = 0 frames. The keys themselves are
  // fine, so the range alone causes the failure.
  Layer* fresh = makeLayer(10, 9, {timedKey(100, 100, 10), timedKey(200, 100, 20)});
  EXPECT_EQ(rebuildLayerPath(&testState, fresh), -1);
  ASSERT_NE(fresh->path, nullptr);
  EXPECT_EQ(fresh->path->fieldX, nullptr);
  EXPECT_EQ(fresh->path->fieldY, nullptr);
  // The range is rejected before any lengthy work starts, so the pointer does not even flash up.
  EXPECT_EQ(hostSession().busyPointerShown, 0);
  EXPECT_NE(hostLog().find("error splpath:"), std::string::npos);

  Layer* layer = makeLayer(0, 10, {timedKey(100, 100, 0), timedKey(200, 100, 10)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  const Snapshot before = snapshotOf(layer->path);
  // With startFrame 0 this again makes 0 frames, now on a layer that already has tables to lose.
  layer->endFrame = -1;
  EXPECT_EQ(rebuildLayerPath(&testState, layer), -1);
  EXPECT_EQ(layer->path->fieldX, before.fieldX);
  EXPECT_TRUE(sameBits(before.xs, tableOf(layer->path->fieldX, layer->path->fieldCount)));
  EXPECT_EQ(pathBuildFieldTables(layer->path, 0, testFrame()), -1);
  EXPECT_EQ(pathBuildFieldTables(layer->path, -3, testFrame()), -1);
  EXPECT_EQ(layer->path->fieldX, before.fieldX);
}

TEST_F(PathTimingTest, KeysBeyondTheRangeStayInsideTheTables) {
  // Keys whose times run past endFrame write only the entries the tables have.
  Layer* line = makeLayer(0, 9, {timedKey(100, 100, 0), timedKey(600, 100, 30)});
  ASSERT_EQ(rebuildLayerPath(&testState, line), 0);
  EXPECT_EQ(line->path->fieldCount, 20);
  // The pair alone would need 30 * 2 = 60 fields, so writing must stop at the table's 20, and the
  // last key's two fields are dropped.
  EXPECT_EQ(line->path->fieldsWritten, 20);
  Layer* curve = makeLayer(0, 9, {timedKey(100, 100, 0), pathPoint(300, 300), timedKey(600, 100, 30)});
  ASSERT_EQ(rebuildLayerPath(&testState, curve), 0);
  EXPECT_EQ(curve->path->fieldsWritten, 20);
  PathGuard direct(makePath({timed(100, 100, 30), point(300, 300), timed(600, 100)}));
  // The smallest table: one frame, so a curve of 60 fields is cut to two.
  ASSERT_EQ(pathBuildFieldTables(direct, 1, testFrame()), 0);
  EXPECT_EQ(direct->fieldsWritten, 2);
}

// ---------------------------------------------------------------------------
// Preview geometry

TEST_F(PathTimingTest, PreviewGeometryFitsTheFrameToTheScreen) {
  // 720 x 576 square pixels on the headless 1920 x 1080 screen: 1350 x 1080.
  const PreviewGeometry* g = computePreviewGeometry(&testState);
  // The result lives inside the state, so a later call overwrites what an earlier pointer shows.
  EXPECT_EQ(g, &testState.previewGeometry);
  EXPECT_EQ(g->previewWidth, 1350);
  EXPECT_EQ(g->previewHeight, 1080);
  EXPECT_EQ(g->scaleX, 720.0 / 1350);
  EXPECT_EQ(g->scaleY, 576.0 / 1080);
  EXPECT_EQ(g->zoomDivisor, 1);
  EXPECT_EQ(g->insetX, 0);
  EXPECT_EQ(g->insetY, 0);
}

TEST_F(PathTimingTest, PreviewGeometryZoomedOut) {
  testState.composition.frameWidth = 1920;
  testState.composition.frameHeight = 1080;
  testState.editor.zoomedOut = 1;
  const PreviewGeometry* g = computePreviewGeometry(&testState);
  EXPECT_EQ(g->previewWidth, 1920);
  EXPECT_EQ(g->previewHeight, 1080);
  // The divisor is part of the scale: 1920 frame pixels fall on 1920 / 3 = 640 preview pixels.
  EXPECT_EQ(g->scaleX, 3.0);
  EXPECT_EQ(g->scaleY, 3.0);
  EXPECT_EQ(g->zoomDivisor, 3);
  // Centres the reduced 640 x 360 picture, leaving 640 pixels at the left and 360 at the top.
  EXPECT_EQ(g->insetX, (1920 - 640) / 2);
  EXPECT_EQ(g->insetY, (1080 - 360) / 2);
  testState.editor.zoomedOut = 2;  // only 1 counts as set
  EXPECT_EQ(computePreviewGeometry(&testState)->zoomDivisor, 1);
}

TEST_F(PathTimingTest, PreviewGeometryFollowsTheScreenAndAspects) {
  hostSession().screenWidth = 1024;
  hostSession().screenHeight = 768;
  testState.composition.frameWidth = 720;
  testState.composition.frameHeight = 576;
  testState.composition.frameAspect = 1067;
  const PreviewGeometry* g = computePreviewGeometry(&testState);
  // 720 x 1067 / 1000 = 768.24 wide by 576, fitted into 1024 x 768: scale 4 / 3.
  EXPECT_EQ(g->previewWidth, 1024);
  EXPECT_EQ(g->previewHeight, 768);
  // The scales differ, about 0.703 across and 0.75 down, because the pixels are not square; each
  // axis needs its own.
  EXPECT_EQ(g->scaleX, 720.0 / 1024);
  EXPECT_EQ(g->scaleY, 576.0 / 768);
}

// ---------------------------------------------------------------------------
// Path-point frame

TEST_F(PathTimingTest, PathPointBetweenTwoFieldsGetsTheEarlierFrame) {
  Layer* layer = makeLayer(10, 13, {timedKey(100, 100, 10), pathPoint(150, 100), timedKey(300, 100, 13)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  SplinePath* path = layer->path;
  ASSERT_EQ(path->fieldCount, 8);
  // Moves all fields far from the path point at (150, 100), so that just the two entries set below
  // can be nearest.
  for (int32_t i = 0; i < 8; ++i) {
    path->fieldX[i] = 600.0;
    path->fieldY[i] = 500.0;
  }
  // Entries 3 (frame 11) and 4 (frame 12) lie 10 pixels either side of the point.
  path->fieldX[3] = 140.0;
  path->fieldX[4] = 160.0;
  path->fieldY[3] = path->fieldY[4] = 100.0;
  // Both entries are 10 pixels away and the earlier wins. The frame is startFrame plus the field
  // index halved: 10 + 3 / 2 = 11.
  EXPECT_EQ(pathPointFrame(layer, keyAt(layer, 1)), 11);
  path->fieldX[4] = 155.0;
  // Entry 4 is now 5 pixels away against 10, so the nearer one wins although it comes later: 10 +
  // 4 / 2 = 12.
  EXPECT_EQ(pathPointFrame(layer, keyAt(layer, 1)), 12);
}

TEST_F(PathTimingTest, PathPointFrameSearchesBetweenItsKeysOnly) {
  Layer* layer = makeLayer(0, 20, {timedKey(100, 100, 0, 2), timedKey(400, 100, 10), pathPoint(250, 100),
                                   timedKey(100, 300, 20)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  // The first pair passes right over (250, 100) at frame 5; the second pair is searched.
  const int32_t frame = pathPointFrame(layer, keyAt(layer, 2));
  // A search over the whole table could stop at frame 5, where the straight pair meets the point;
  // the bounds are the frames of the two timed keys around it.
  EXPECT_GE(frame, 10);
  EXPECT_LE(frame, 20);
  EXPECT_EQ(pathPointFrame(layer, keyAt(layer, 1)), 10);  // a timed key: its own frame
}

TEST_F(PathTimingTest, PathPointOnASymmetricCurveLiesHalfWay) {
  Layer* layer = makeLayer(30, 70, {timedKey(100, 300, 30), pathPoint(400, 100), timedKey(700, 300, 70)});
  ASSERT_EQ(rebuildLayerPath(&testState, layer), 0);
  const int32_t frame = pathPointFrame(layer, keyAt(layer, 1));
  // The point halves the arc length, and constant speed puts that at field 40 of 80: 30 + 40 / 2 =
  // 50. One frame of slack covers the snapping to polyline points.
  EXPECT_NEAR(frame, 50, 1);  // an absolute frame, not one counted from startFrame
}

TEST_F(PathTimingTest, PathPointFrameWithoutTables) {
  // The first key is at frame 4 while the layer starts at 0, so the result tells the key's frame
  // apart from startFrame.
  Layer* layer = makeLayer(0, 20, {timedKey(100, 100, 4), pathPoint(250, 100), timedKey(100, 300, 20)});
  EXPECT_EQ(pathPointFrame(layer, keyAt(layer, 1)), 4);  // no path yet: the earlier key
}

}  // namespace
