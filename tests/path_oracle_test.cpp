// The forward arc-length walk of pathBuildFieldTables against the per-field walk of the
// text (tests/support/path_oracle.h): every position must be bit-identical.
#include <algorithm>
#include <cmath>
#include <random>

#include "splpath/path_internal.h"
#include "support/path_fixture.h"
#include "support/path_oracle.h"

namespace {

struct OracleCase {
  std::string name;
  std::vector<NodeShape> nodes;
  int32_t frames;
};

std::vector<OracleCase> oracleCases() {
  std::vector<OracleCase> cases;
  // Straight lines: two nodes, a chain of lines, vertical and leftward moves.
  cases.push_back({"two nodes", {timed(100, 100, 20, 1, 2, 1), timed(600, 400, 0, 1, 1, 3)}, 21});
  cases.push_back({"line chain",
                   {timed(100, 100, 10, 2, 3, 1), timed(300, 100, 12, 2, 1, 4), timed(300, 500, 7, 2, 4, 2),
                    timed(50, 20)},
                   30});
  // Curves through path points, every pair of eases 1 to 4.
  for (int32_t out = 1; out <= 4; ++out)
    for (int32_t in = 1; in <= 4; ++in)
      cases.push_back({"curve eases " + std::to_string(out) + "-" + std::to_string(in),
                       {timed(100, 300, 30, 1, out, 1), point(300, 100), timed(650, 450, 0, 1, 1, in)},
                       31});
  // Six path points (seven pieces), as in the benchmark.
  const std::pair<int32_t, int32_t> easePairs[] = {{1, 1}, {2, 3}, {4, 1}, {1, 4}};
  for (auto [out, in] : easePairs)
    cases.push_back({"seven pieces eases " + std::to_string(out) + "-" + std::to_string(in),
                     {timed(60, 500, 100, 1, out, 1), point(150, 80), point(330, 420), point(420, 60),
                      point(560, 500), point(650, 120), point(700, 300), timed(380, 290, 0, 1, 1, in)},
                     101});
  // Two timed keys whose curve pieces are direct (no path points), three nodes or more.
  cases.push_back({"direct curves", {timed(100, 100, 15, 1, 2, 2), timed(400, 300, 15, 1, 3, 3), timed(700, 100)},
                   31});
  // Long key pairs whose first accelerating fields lie closer together than the fine
  // polyline's steps, so that several fields share a point.
  for (int32_t ease = 2; ease <= 4; ++ease)
    cases.push_back({"slow start " + std::to_string(ease),
                     {timed(100, 100, 300, 1, ease, 1), timed(500, 400, 10, 1, 1, ease), timed(700, 100)}, 311});
  // Zero-length curve, a tiny one, and one that loops back onto its start.
  for (int32_t ease = 1; ease <= 4; ++ease)
    cases.push_back({"zero length " + std::to_string(ease),
                     {timed(200, 200, 10, 1, ease, ease), point(200, 200), timed(200, 200, 0, 1, ease, ease)},
                     11});
  cases.push_back({"tiny", {timed(200, 200, 25, 1, 2, 2), point(201, 200), timed(201, 201)}, 26});
  cases.push_back({"loop", {timed(300, 300, 40, 1, 3, 1), point(500, 100), point(100, 100), timed(300, 300)}, 41});
  // Mixed: lines into keys, curves out of them, path points, keys outside the frame.
  cases.push_back({"mixed",
                   {timed(-200, 100, 12, 2, 2, 1), timed(100, 200, 20, 1, 1, 3), point(300, 700), point(900, 900),
                    timed(1300, 100, 9, 2, 4, 2), timed(1000, -300, 16, 1, 1, 4), point(500, 1000),
                    timed(300, 300, 0, 1, 1, 2)},
                   58});
  // Key times running past the tables, and an odd number of frames.
  cases.push_back({"short tables", {timed(100, 300, 50, 1, 2, 2), point(300, 100), timed(650, 450)}, 17});
  cases.push_back({"one key", {timed(100, 300)}, 5});
  return cases;
}

TEST(PathOracle, ForwardWalkMatchesPerFieldWalkBitForBit) {
  useTestFrame(720, 576);
  for (const OracleCase& c : oracleCases()) {
    PathGuard path(makePath(c.nodes));
    std::vector<double> expectX, expectY;
    ASSERT_EQ(oracle::buildFieldTables(path, c.frames, testFrame(), &expectX, &expectY), 0) << c.name;
    ASSERT_EQ(pathBuildFieldTables(path, c.frames, testFrame()), 0) << c.name;
    ASSERT_EQ(path->fieldCount, 2 * c.frames) << c.name;
    EXPECT_TRUE(sameBits(expectX, tableOf(path->fieldX, path->fieldCount))) << c.name;
    EXPECT_TRUE(sameBits(expectY, tableOf(path->fieldY, path->fieldCount))) << c.name;
  }
  EXPECT_EQ(hostSession().errorsLogged, 0);
}

TEST(PathOracle, BadInputFailsInBoth) {
  useTestFrame(720, 576);
  PathGuard bad(makePath({timed(100, 100, 10, 2), point(200, 200), timed(300, 300)}));
  std::vector<double> xs, ys;
  EXPECT_EQ(oracle::buildFieldTables(bad, 11, testFrame(), &xs, &ys), -1);
  EXPECT_EQ(pathBuildFieldTables(bad, 11, testFrame()), -1);
  EXPECT_EQ(bad->fieldX, nullptr);
}

TEST(PathOracle, CurveLengthMatches) {
  useTestFrame(720, 576);
  for (const OracleCase& c : oracleCases()) {
    PathGuard path(makePath(c.nodes));
    const PathNode* key = nodeAt(path, 0);
    if (lstCount(&path->nodes) < 3) continue;
    int32_t pathPoints = 0;
    for (const PathNode* n = nextNode(key); n->kind != kKeyTimed; n = nextNode(n)) ++pathPoints;
    EXPECT_TRUE(sameBits(oracle::curveLength(key, pathPoints), curveLength(key, pathPoints))) << c.name;
  }
}

TEST(PathOracle, PointAtDistanceMatchesForAnyDistance) {
  useTestFrame(720, 576);
  PathGuard path(makePath({timed(60, 500, 100), point(150, 80), point(330, 420), point(420, 60), point(560, 500),
                           point(650, 120), point(700, 300), timed(380, 290)}));
  const PathNode* key = nodeAt(path, 0);
  const double length = curveLength(key, 6);
  std::vector<double> distances = {-1.0, 0.0, 1e-12, length / 2, length, length * 1.01, 1e9, INFINITY, NAN};
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> within(0.0, length * 1.002);
  for (int32_t i = 0; i < 40; ++i) distances.push_back(within(random));
  for (double d : distances) {
    const PathPoint expected = oracle::pointAtDistance(key, 6, d);
    const PathPoint actual = pointAtDistance(key, 6, d);
    EXPECT_TRUE(sameBits(expected.x, actual.x) && sameBits(expected.y, actual.y)) << d;
  }

  // One walk serves a growing sequence of distances, repeats included, up to and past
  // the end (infinity, then NaN, which no sum reaches).
  std::vector<double> growing;
  for (double d : distances)
    if (std::isfinite(d)) growing.push_back(d);
  std::sort(growing.begin(), growing.end());
  growing.insert(growing.begin() + 20, growing[20]);
  growing.push_back(INFINITY);
  growing.push_back(NAN);
  CurveWalk walk;
  walkStart(&walk, key, 6, kLookupSteps);
  for (double d : growing) {
    const PathPoint expected = oracle::pointAtDistance(key, 6, d);
    const PathPoint actual = walkToDistance(&walk, d) ? walk.point : PathPoint{380, 290};
    EXPECT_TRUE(sameBits(expected.x, actual.x) && sameBits(expected.y, actual.y)) << d;
  }
}

}  // namespace
