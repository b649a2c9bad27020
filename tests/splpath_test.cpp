// The path object, validation, the curve and the display polyline.
#include <cfloat>
#include <cmath>

#include "support/path_fixture.h"

namespace {

class SplinePathTest : public ::testing::Test {
 protected:
  void SetUp() override { home = useTestFrame(720, 576); }
  std::string home;
};

// ---------------------------------------------------------------------------
// Memory

TEST_F(SplinePathTest, NewPathIsEmpty) {
  PathGuard path(pathNew());
  ASSERT_NE(path.path, nullptr);
  EXPECT_EQ(lstCount(&path->nodes), 0);
  EXPECT_EQ(lstCount(&path->segments), 0);
  EXPECT_EQ(path->fieldX, nullptr);
  EXPECT_EQ(path->fieldY, nullptr);
  EXPECT_EQ(path->fieldCount, 0);
}

TEST_F(SplinePathTest, FreeingNoPathLogsAndFails) {
  EXPECT_EQ(pathFree(nullptr), -1);
  EXPECT_EQ(hostSession().errorsLogged, 1);
  EXPECT_NE(hostLog().find("error splpath:"), std::string::npos);
}

TEST_F(SplinePathTest, FreeReleasesNodesSegmentsAndTables) {
  // The sanitizer build proves that nothing leaks and nothing is freed twice.
  SplinePath* path = makePath({timed(100, 100, 5), point(200, 150), timed(300, 100)});
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(0, 1.0, 0, 1.0)), 0);
  ASSERT_EQ(pathBuildFieldTables(path, 6, testFrame()), 0);
  EXPECT_EQ(pathFree(path), 0);
  EXPECT_EQ(hostSession().errorsLogged, 0);
}

TEST_F(SplinePathTest, ClearSegmentsEmptiesThePolyline) {
  PathGuard path(makePath({timed(100, 100, 5), point(200, 150), timed(300, 100)}));
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(0, 1.0, 0, 1.0)), 0);
  ASSERT_EQ(lstCount(&path->segments), 2);
  pathClearSegments(path);
  EXPECT_EQ(lstCount(&path->segments), 0);
  EXPECT_EQ(lstFirst(&path->segments), nullptr);
}

// ---------------------------------------------------------------------------
// Validation

TEST_F(SplinePathTest, UsablePathsPass) {
  PathGuard one(makePath({timed(360, 288)}));
  EXPECT_EQ(pathValidate(one, testFrame()), 0);
  PathGuard curve(makePath({timed(0, 0, 10), point(719, 575), point(100, 500), timed(50, 50)}));
  EXPECT_EQ(pathValidate(curve, testFrame()), 0);
  PathGuard lines(makePath({timed(0, 0, 10, 2), timed(700, 0, 10, 2), timed(700, 500)}));
  EXPECT_EQ(pathValidate(lines, testFrame()), 0);
  EXPECT_EQ(hostSession().errorsLogged, 0);
}

TEST_F(SplinePathTest, NullOrEmptyPathIsRejected) {
  EXPECT_EQ(pathValidate(nullptr, testFrame()), -1);
  PathGuard empty(pathNew());
  EXPECT_EQ(pathValidate(empty, testFrame()), -1);
  EXPECT_EQ(hostSession().errorsLogged, 2);
}

TEST_F(SplinePathTest, PathPointFirstOrLastIsRejected) {
  PathGuard first(makePath({point(100, 100), timed(200, 200)}));
  EXPECT_EQ(pathValidate(first, testFrame()), -1);
  PathGuard last(makePath({timed(100, 100, 5), point(200, 200)}));
  EXPECT_EQ(pathValidate(last, testFrame()), -1);
  PathGuard alone(makePath({point(100, 100)}));
  EXPECT_EQ(pathValidate(alone, testFrame()), -1);
  EXPECT_EQ(hostSession().errorsLogged, 3);
  EXPECT_NE(hostLog().find("error splpath:"), std::string::npos);
}

TEST_F(SplinePathTest, BoundsReachOneFrameBeyondEachEdge) {
  // x from -frameWidth to 2 frameWidth - 1, y from -frameHeight to 2 frameHeight - 1.
  struct Case {
    double x, y;
    int32_t expected;
  };
  const Case cases[] = {
      {1439, 288, 0},   {1440, 288, -1},  {-720, 288, 0},   {-721, 288, -1},
      {360, 1151, 0},   {360, 1152, -1},  {360, -576, 0},   {360, -577, -1},
      {2160, 288, -1},  // 3 frame widths to the right of the frame's left edge
      {1439.5, 288, -1}, {-720.5, 288, -1}, {NAN, 288, -1},
  };
  for (const Case& c : cases) {
    PathGuard path(makePath({timed(100, 100, 10), timed(c.x, c.y)}));
    EXPECT_EQ(pathValidate(path, testFrame()), c.expected) << c.x << ", " << c.y;
    // A path point out of bounds counts as much as a key.
    PathGuard withPoint(makePath({timed(100, 100, 10), point(c.x, c.y), timed(200, 200)}));
    EXPECT_EQ(pathValidate(withPoint, testFrame()), c.expected) << c.x << ", " << c.y;
  }
}

TEST_F(SplinePathTest, BoundsFollowTheFrameGivenNotTheComposition) {
  // The composition says 720 x 576; the frame passed in decides alone.
  PathGuard path(makePath({timed(100, 100, 10), timed(3000, 1500)}));
  EXPECT_EQ(pathValidate(path, {720, 576}), -1);
  EXPECT_EQ(pathValidate(path, {1920, 1080}), 0);
  EXPECT_EQ(pathBuildSegments(path, {1920, 1080}, mapping(0, 1.0, 0, 1.0)), 0);
  EXPECT_EQ(pathBuildFieldTables(path, 11, {1920, 1080}), 0);
  EXPECT_EQ(path->fieldX[21], 3000.0);
  EXPECT_EQ(pathBuildFieldTables(path, 11, {720, 576}), -1);
  EXPECT_EQ(path->fieldX[21], 3000.0);  // a failed build keeps the old tables
}

TEST_F(SplinePathTest, StraightLineIntoPathPointIsRejected) {
  PathGuard bad(makePath({timed(100, 100, 10, 2), point(200, 200), timed(300, 100)}));
  EXPECT_EQ(pathValidate(bad, testFrame()), -1);
  // A path point's own segment type does not matter, nor a line between timed keys.
  PathGuard pointLine(
      makePath({timed(100, 100, 10), {kKeyPathPoint, 200, 200, 2}, point(250, 250), timed(300, 100)}));
  EXPECT_EQ(pathValidate(pointLine, testFrame()), 0);
  PathGuard keyLine(makePath({timed(100, 100, 10, 2), timed(300, 100, 10), point(400, 400), timed(500, 100)}));
  EXPECT_EQ(pathValidate(keyLine, testFrame()), 0);
}

// ---------------------------------------------------------------------------
// Curve

TEST(CurveSegment, GuardIsTheSinglePrecisionTenThousandth) {
  EXPECT_EQ(kSpacingGuard, static_cast<double>(0.0001f));
  EXPECT_EQ(kSpacingGuard, 9.999999747378752e-05);
}

TEST(CurveSegment, UniformSpacingGivesCatmullRomTangents) {
  const PathPoint p0{0, 0}, p1{10, 20}, p2{40, 30}, p3{50, 70};
  const CurveCubic c = curveSegment(p0, p1, p2, p3, 0.0);
  // m1 = (P2 - P0) / 2, m2 = (P3 - P1) / 2 with all spacings 1.
  EXPECT_EQ(c.m1.x, 20.0);
  EXPECT_EQ(c.m1.y, 15.0);
  const double m2x = 20.0, m2y = 25.0;
  EXPECT_EQ(c.c2.x, 3 * 40.0 - 3 * 10.0 - 2 * 20.0 - m2x);
  EXPECT_EQ(c.c2.y, 3 * 30.0 - 3 * 20.0 - 2 * 15.0 - m2y);
  EXPECT_EQ(c.c3.x, 2 * 10.0 - 2 * 40.0 + 20.0 + m2x);
  EXPECT_EQ(c.c3.y, 2 * 20.0 - 2 * 30.0 + 15.0 + m2y);
  const PathPoint start = curvePoint(c, 0.0);
  EXPECT_EQ(start.x, 10.0);
  EXPECT_EQ(start.y, 20.0);
  const PathPoint end = curvePoint(c, 1.0);
  EXPECT_DOUBLE_EQ(end.x, 40.0);
  EXPECT_DOUBLE_EQ(end.y, 30.0);
  const PathPoint mid = curvePoint(c, 0.5);
  EXPECT_EQ(mid.x, 10.0 + 20.0 * 0.5 + c.c2.x * 0.25 + c.c3.x * 0.125);
}

TEST(CurveSegment, EvenlySpacedCollinearNodesGiveALine) {
  const CurveCubic c = curveSegment({0, 0}, {10, 0}, {20, 0}, {30, 0}, 0.0);
  EXPECT_EQ(c.m1.x, 10.0);
  EXPECT_EQ(c.c2.x, 0.0);
  EXPECT_EQ(c.c3.x, 0.0);
  EXPECT_EQ(curvePoint(c, 0.25).x, 12.5);
}

TEST(CurveSegment, GuardsApplyInOrder) {
  // Exponent 0.5: spacings are chord lengths. P0 = P1 makes t01 = 0, which takes t12 (4).
  const CurveCubic c = curveSegment({0, 0}, {0, 0}, {4, 0}, {8, 0}, 0.5);
  // m1 = ((P1 - P0) / 4 - (P2 - P0) / 8 + (P2 - P1) / 4) x 4 = (0 - 0.5 + 1) x 4.
  EXPECT_EQ(c.m1.x, 2.0);
  // P1 = P2: t12 = 0 becomes 1, and t01, t23 (also 0) become 1 too.
  const CurveCubic d = curveSegment({0, 0}, {0, 0}, {0, 0}, {0, 0}, 0.5);
  EXPECT_EQ(d.m1.x, 0.0);
  EXPECT_EQ(d.c2.x, 0.0);
  EXPECT_FALSE(std::isnan(curvePoint(d, 0.5).x));
  // Exponent 0.5 makes t01 the chord P0-P1 itself. One just under the guard counts as
  // missing (t01 := t12 = 1); one at the guard stays.
  const double below = std::nextafter(kSpacingGuard, 0.0);
  const CurveCubic e = curveSegment({-below, 0}, {0, 0}, {1, 0}, {2, 0}, 0.5);
  EXPECT_EQ(e.m1.x, (below / 1.0 - (1.0 + below) / (1.0 + 1.0) + 1.0 / 1.0) * 1.0);
  const CurveCubic g = curveSegment({-kSpacingGuard, 0}, {0, 0}, {1, 0}, {2, 0}, 0.5);
  EXPECT_EQ(g.m1.x, (kSpacingGuard / kSpacingGuard - (1.0 + kSpacingGuard) / (kSpacingGuard + 1.0) +
                     1.0 / 1.0) * 1.0);
  EXPECT_EQ(g.m1.x, 1.0);
  // t23 likewise takes t12 (here 2).
  const CurveCubic h = curveSegment({-2, 0}, {0, 0}, {2, 0}, {2, 0}, 0.5);
  const double m2 = (2.0 / 2.0 - 2.0 / (2.0 + 2.0) + 0.0 / 2.0) * 2.0;
  EXPECT_EQ(h.c3.x, 2 * 0.0 - 2 * 2.0 + h.m1.x + m2);
}

TEST_F(SplinePathTest, NeighboursAtTheEndsRepeatTheEndPoints) {
  PathGuard path(makePath({timed(100, 100, 10), timed(200, 150)}));
  PathPoint p0, p3;
  ASSERT_EQ(curveNeighbours(nodeAt(path, 0), &p0, &p3), 0);
  EXPECT_EQ(p0.x, 100.0);
  EXPECT_EQ(p0.y, 100.0);
  EXPECT_EQ(p3.x, 200.0);
  EXPECT_EQ(p3.y, 150.0);
  EXPECT_EQ(curveNeighbours(nodeAt(path, 1), &p0, &p3), -1);
  EXPECT_EQ(curveNeighbours(nullptr, &p0, &p3), -1);
}

TEST_F(SplinePathTest, NeighboursAreTheNodesAroundACurve) {
  PathGuard path(makePath({timed(10, 20, 10), point(100, 100), point(200, 120), timed(300, 50)}));
  PathPoint p0, p3;
  ASSERT_EQ(curveNeighbours(nodeAt(path, 1), &p0, &p3), 0);
  EXPECT_EQ(p0.x, 10.0);
  EXPECT_EQ(p0.y, 20.0);
  EXPECT_EQ(p3.x, 300.0);
  EXPECT_EQ(p3.y, 50.0);
}

TEST_F(SplinePathTest, StraightLinesHandTheirDirectionOn) {
  // Q -line-> A -curve-> B -line-> C
  PathGuard path(makePath({timed(100, 100, 10, 2), timed(200, 140, 10, 1), timed(300, 300, 10, 2),
                           timed(400, 320)}));
  PathPoint p0, p3;
  ASSERT_EQ(curveNeighbours(nodeAt(path, 1), &p0, &p3), 0);
  // P0 = Q + (P2 - P1), P3 = C - (P2 - P1).
  EXPECT_EQ(p0.x, 100.0 + 100.0);
  EXPECT_EQ(p0.y, 100.0 + 160.0);
  EXPECT_EQ(p3.x, 400.0 - 100.0);
  EXPECT_EQ(p3.y, 320.0 - 160.0);
  // So the tangents are half the arriving and half the leaving line.
  const CurveCubic c = curveSegment(p0, {200, 140}, {300, 300}, p3, 0.0);
  EXPECT_EQ(c.m1.x, 50.0);
  EXPECT_EQ(c.m1.y, 20.0);
  const double m2x = c.c3.x - 2 * 200.0 + 2 * 300.0 - c.m1.x;
  const double m2y = c.c3.y - 2 * 140.0 + 2 * 300.0 - c.m1.y;
  EXPECT_EQ(m2x, 50.0);
  EXPECT_EQ(m2y, 10.0);
}

TEST_F(SplinePathTest, StraightLineLeavingTheLastPieceEndsAtTheKey) {
  // B is a timed key with a straight line but no successor C: P3 = P2.
  PathGuard path(makePath({timed(100, 100, 10), timed(200, 140, 10, 2)}));
  PathPoint p0, p3;
  ASSERT_EQ(curveNeighbours(nodeAt(path, 0), &p0, &p3), 0);
  EXPECT_EQ(p3.x, 200.0);
  EXPECT_EQ(p3.y, 140.0);
}

// ---------------------------------------------------------------------------
// Display polyline

void expectBounds(PathSegment* s) {
  double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
  for (int32_t i = 0; i < s->pointCount; ++i) {
    minX = std::min(minX, s->xs[i]);
    maxX = std::max(maxX, s->xs[i]);
    minY = std::min(minY, s->ys[i]);
    maxY = std::max(maxY, s->ys[i]);
  }
  EXPECT_EQ(s->minX, minX);
  EXPECT_EQ(s->maxX, maxX);
  EXPECT_EQ(s->minY, minY);
  EXPECT_EQ(s->maxY, maxY);
}

TEST_F(SplinePathTest, OneNodeIsOneMappedPoint) {
  PathGuard path(makePath({timed(300, 200)}));
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(10, 2.0, 20, 4.0)), 0);
  ASSERT_EQ(lstCount(&path->segments), 1);
  PathSegment* s = segmentAt(path, 0);
  ASSERT_EQ(s->pointCount, 1);
  EXPECT_EQ(s->xs[0], 300.0 / 2.0 + 10);
  EXPECT_EQ(s->ys[0], 200.0 / 4.0 + 20);
  EXPECT_EQ(s->minX, 160.0);
  EXPECT_EQ(s->maxX, 160.0);
  EXPECT_EQ(s->minY, 70.0);
  EXPECT_EQ(s->maxY, 70.0);
}

TEST_F(SplinePathTest, TwoNodesAlwaysGiveOneStraightSegment) {
  // segmentType 1 (curve) on the first node does not matter with two nodes.
  PathGuard path(makePath({timed(100, 100, 10, 1), timed(400, 500)}));
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(0, 1.0, 0, 1.0)), 0);
  ASSERT_EQ(lstCount(&path->segments), 1);
  PathSegment* s = segmentAt(path, 0);
  // Chord 500: n = 100, 101 points on the line, ends exact.
  ASSERT_EQ(s->pointCount, 101);
  EXPECT_EQ(s->xs[0], 100.0);
  EXPECT_EQ(s->ys[0], 100.0);
  EXPECT_EQ(s->xs[100], 400.0);
  EXPECT_EQ(s->ys[100], 500.0);
  for (int32_t i = 1; i < 100; ++i) {
    EXPECT_EQ(s->xs[i], 100.0 + i * 300.0 / 100);
    EXPECT_EQ(s->ys[i], 100.0 + i * 400.0 / 100);
  }
  expectBounds(s);
}

TEST_F(SplinePathTest, ShortStraightSegmentIsItsEndPoint) {
  // Chord 4.9 preview pixels: n = 4 / 5 = 0, the single point E.
  PathGuard path(makePath({timed(100, 100, 10), timed(104.9, 100)}));
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(0, 1.0, 0, 1.0)), 0);
  PathSegment* s = segmentAt(path, 0);
  ASSERT_EQ(s->pointCount, 1);
  EXPECT_EQ(s->xs[0], 104.9);
  // Chord 9.99: n = 9 / 5 = 1, the two end points.
  PathGuard two(makePath({timed(100, 100, 10), timed(109.99, 100)}));
  ASSERT_EQ(pathBuildSegments(two, testFrame(), mapping(0, 1.0, 0, 1.0)), 0);
  ASSERT_EQ(segmentAt(two, 0)->pointCount, 2);
}

TEST_F(SplinePathTest, CurveOfFourPixelsHoldsP1) {
  // Preview scale 2: nodes 8 frame pixels apart are 4 preview pixels apart.
  PathGuard path(makePath({timed(100, 100, 10), point(108, 100), timed(300, 200)}));
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(5, 2.0, 7, 2.0)), 0);
  ASSERT_EQ(lstCount(&path->segments), 2);
  PathSegment* s = segmentAt(path, 0);
  ASSERT_EQ(s->pointCount, 1);
  EXPECT_EQ(s->xs[0], 100.0 / 2.0 + 5);
  EXPECT_EQ(s->ys[0], 100.0 / 2.0 + 7);
  expectBounds(s);
}

TEST_F(SplinePathTest, CurveSegmentsSampleEveryFivePixels) {
  PathGuard path(makePath({timed(100, 100, 10), point(300, 100), timed(300, 400)}));
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(0, 1.0, 0, 1.0)), 0);
  ASSERT_EQ(lstCount(&path->segments), 2);
  // Chords 200 and 300: 41 and 61 points at s = i / n.
  PathSegment* first = segmentAt(path, 0);
  PathSegment* second = segmentAt(path, 1);
  ASSERT_EQ(first->pointCount, 41);
  ASSERT_EQ(second->pointCount, 61);
  PathPoint p0, p3;
  curveNeighbours(nodeAt(path, 1), &p0, &p3);
  const CurveCubic c = curveSegment(p0, {300, 100}, {300, 400}, p3, 0.0);
  for (int32_t i = 0; i <= 60; ++i) {
    const PathPoint p = curvePoint(c, static_cast<double>(i) / 60);
    EXPECT_EQ(second->xs[i], p.x);
    EXPECT_EQ(second->ys[i], p.y);
  }
  EXPECT_EQ(first->xs[0], 100.0);
  EXPECT_EQ(first->ys[0], 100.0);
  expectBounds(first);
  expectBounds(second);
}

TEST_F(SplinePathTest, CollinearEvenlySpacedNodesStayOnTheLine) {
  PathGuard path(makePath({timed(100, 100, 10), point(200, 150), point(300, 200), timed(400, 250)}));
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(0, 1.0, 0, 1.0)), 0);
  ASSERT_EQ(lstCount(&path->segments), 3);
  for (int32_t k = 0; k < 3; ++k) {
    PathSegment* s = segmentAt(path, k);
    ASSERT_GT(s->pointCount, 10);
    for (int32_t i = 0; i < s->pointCount; ++i)
      EXPECT_NEAR(s->ys[i], 50.0 + s->xs[i] / 2.0, 1e-9) << "segment " << k << " point " << i;
  }
}

TEST_F(SplinePathTest, CurveLeavingAStraightLineKeepsItsDirection) {
  // A straight line from (100, 100) to (300, 200), then a curve bending away to (500, 100).
  PathGuard path(makePath({timed(100, 100, 10, 2), timed(300, 200, 10, 1), timed(500, 100)}));
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(0, 1.0, 0, 1.0)), 0);
  ASSERT_EQ(lstCount(&path->segments), 2);
  PathSegment* line = segmentAt(path, 0);
  PathSegment* curve = segmentAt(path, 1);
  // The line is straight: every point on y = 50 + x / 2.
  for (int32_t i = 0; i < line->pointCount; ++i)
    EXPECT_NEAR(line->ys[i], 50.0 + line->xs[i] / 2.0, 1e-9);
  EXPECT_EQ(curve->xs[0], 300.0);
  EXPECT_EQ(curve->ys[0], 200.0);
  // The curve starts along the line (direction 2:1), not along its chord (2:-1): its
  // derivative at s = 0 is the line's direction, and its first polyline step is close to it.
  const double lineAngle = std::atan2(1.0, 2.0);
  const double dx = curve->xs[1] - curve->xs[0];
  const double dy = curve->ys[1] - curve->ys[0];
  EXPECT_LT(std::fabs(std::atan2(dy, dx) - lineAngle), 0.1);
  EXPECT_GT(std::fabs(std::atan2(-100.0, 200.0) - lineAngle), 0.9);
  // The tangent itself is exactly half the line.
  PathPoint p0, p3;
  curveNeighbours(nodeAt(path, 1), &p0, &p3);
  const CurveCubic c = curveSegment(p0, {300, 200}, {500, 100}, p3, 0.0);
  EXPECT_EQ(c.m1.x, 100.0);
  EXPECT_EQ(c.m1.y, 50.0);
  const PathPoint near = curvePoint(c, 1e-7);
  EXPECT_NEAR(std::atan2(near.y - 200.0, near.x - 300.0), lineAngle, 1e-6);
}

TEST_F(SplinePathTest, StraightSegmentsAmongCurves) {
  PathGuard path(makePath({timed(100, 100, 10), point(200, 300), timed(300, 100, 10, 2), timed(600, 100)}));
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(0, 1.0, 0, 1.0)), 0);
  ASSERT_EQ(lstCount(&path->segments), 3);
  PathSegment* line = segmentAt(path, 2);
  ASSERT_EQ(line->pointCount, 61);
  for (int32_t i = 0; i < 61; ++i) EXPECT_EQ(line->ys[i], 100.0);
}

TEST_F(SplinePathTest, PreviewMappingAppliesToTheCurve) {
  // The polyline is built from the mapped nodes: px = x / scale + inset.
  PathGuard path(makePath({timed(90, 60, 10), point(390, 360), timed(690, 60)}));
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(213, 1.5, 120, 3.0)), 0);
  PathSegment* s = segmentAt(path, 1);
  EXPECT_EQ(s->xs[0], 390.0 / 1.5 + 213);
  EXPECT_EQ(s->ys[0], 360.0 / 3.0 + 120);
  const CurveCubic c = curveSegment({90 / 1.5 + 213, 60 / 3.0 + 120}, {390 / 1.5 + 213, 360 / 3.0 + 120},
                                    {690 / 1.5 + 213, 60 / 3.0 + 120}, {690 / 1.5 + 213, 60 / 3.0 + 120}, 0.0);
  const int32_t n = s->pointCount - 1;
  for (int32_t i = 0; i <= n; ++i) {
    const PathPoint p = curvePoint(c, static_cast<double>(i) / n);
    EXPECT_EQ(s->xs[i], p.x);
    EXPECT_EQ(s->ys[i], p.y);
  }
}

TEST_F(SplinePathTest, UnusableNodesLeaveTheOldPolyline) {
  PathGuard path(makePath({timed(100, 100, 10), point(200, 300), timed(300, 100)}));
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(0, 1.0, 0, 1.0)), 0);
  PathSegment* before0 = segmentAt(path, 0);
  PathSegment* before1 = segmentAt(path, 1);
  const std::vector<double> xs = tableOf(before0->xs, before0->pointCount);
  nodeAt(path, 2)->x = 5000;  // outside the allowed area
  EXPECT_EQ(pathBuildSegments(path, testFrame(), mapping(0, 1.0, 0, 1.0)), -1);
  EXPECT_EQ(hostSession().errorsLogged, 1);
  EXPECT_NE(hostLog().find("error splpath:"), std::string::npos);
  ASSERT_EQ(lstCount(&path->segments), 2);
  EXPECT_EQ(segmentAt(path, 0), before0);
  EXPECT_EQ(segmentAt(path, 1), before1);
  EXPECT_TRUE(sameBits(xs, tableOf(before0->xs, before0->pointCount)));
}

TEST_F(SplinePathTest, RebuildingReplacesThePolyline) {
  PathGuard path(makePath({timed(100, 100, 10), point(200, 300), timed(300, 100)}));
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(0, 1.0, 0, 1.0)), 0);
  ASSERT_EQ(pathBuildSegments(path, testFrame(), mapping(0, 2.0, 0, 2.0)), 0);
  EXPECT_EQ(lstCount(&path->segments), 2);
  EXPECT_EQ(segmentAt(path, 0)->xs[0], 50.0);
}

}  // namespace
