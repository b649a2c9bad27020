// Paths and layers for the motion-path tests: node lists written out by hand, layers
// with keys, and exact comparison of position tables.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "composition.h"
#include "core/session.h"
#include "geometry/preview_geometry.h"
#include "model/layer_paths.h"
#include "model/layers.h"
#include "montavo3.h"
#include "splpath.h"
#include "support/test_home.h"

struct NodeShape {
  int32_t kind;  // kKeyTimed or kKeyPathPoint
  double x, y;
  int32_t segmentType = 1;
  int32_t framesToNextKey = 0;
  int32_t easeOut = 1;
  int32_t easeIn = 1;
};

inline NodeShape timed(double x, double y, int32_t framesToNext = 0, int32_t segmentType = 1,
                      int32_t easeOut = 1, int32_t easeIn = 1) {
  return {kKeyTimed, x, y, segmentType, framesToNext, easeOut, easeIn};
}
inline NodeShape point(double x, double y) { return {kKeyPathPoint, x, y}; }

// A path whose nodes are these, in order.
inline SplinePath* makePath(const std::vector<NodeShape>& nodes) {
  SplinePath* path = pathNew();
  for (const NodeShape& s : nodes) {
    auto* node = static_cast<PathNode*>(std::calloc(1, sizeof(PathNode)));
    node->kind = s.kind;
    node->x = s.x;
    node->y = s.y;
    node->segmentType = s.segmentType;
    node->framesToNextKey = s.kind == kKeyTimed ? s.framesToNextKey : 0;
    node->easeOut = s.easeOut;
    node->easeIn = s.easeIn;
    node->exponent = 0.0;
    lstAddTail(&path->nodes, &node->link);
  }
  return path;
}
inline SplinePath* makePath(std::initializer_list<NodeShape> nodes) {
  return makePath(std::vector<NodeShape>(nodes));
}

// Frees the path at the end of a scope.
struct PathGuard {
  SplinePath* path;
  explicit PathGuard(SplinePath* p) : path(p) {}
  PathGuard(const PathGuard&) = delete;
  PathGuard& operator=(const PathGuard&) = delete;
  ~PathGuard() {
    if (path) pathFree(path);
  }
  SplinePath* operator->() const { return path; }
  operator SplinePath*() const { return path; }
};

inline PathNode* nodeAt(SplinePath* path, int32_t index) {
  return reinterpret_cast<PathNode*>(lstGetNth(&path->nodes, index + 1));
}
inline PathSegment* segmentAt(SplinePath* path, int32_t index) {
  return reinterpret_cast<PathSegment*>(lstGetNth(&path->segments, index + 1));
}

// The composition's host facts for a frame, in a fresh test home.
inline std::string useTestFrame(int32_t width, int32_t height, uint32_t effectFrames = 250) {
  std::string home = freshTestHome();
  testState.composition.frameWidth = width;
  testState.composition.frameHeight = height;
  testState.composition.frameAspect = 1000;
  testState.composition.effectFrames = effectFrames;
  return home;
}

// The frame of the composition useTestFrame set up.
inline FrameSize testFrame() { return compositionFrame(testState.composition); }

// A preview geometry that maps frame pixels by px = x / scaleX + insetX.
inline PreviewGeometry mapping(int16_t insetX, double scaleX, int16_t insetY, double scaleY) {
  PreviewGeometry g{};
  g.insetX = insetX;
  g.scaleX = scaleX;
  g.insetY = insetY;
  g.scaleY = scaleY;
  return g;
}

struct KeySpec {
  int32_t kind;
  int16_t x, y;
  int32_t frame = 0;
  int32_t segmentType = 1;
  int32_t easeOut = 1;
  int32_t easeIn = 1;
};

inline KeySpec timedKey(int16_t x, int16_t y, int32_t frame, int32_t segmentType = 1,
                        int32_t easeOut = 1, int32_t easeIn = 1) {
  return {kKeyTimed, x, y, frame, segmentType, easeOut, easeIn};
}
inline KeySpec pathPoint(int16_t x, int16_t y) { return {kKeyPathPoint, x, y}; }

inline Keyframe* keyAt(Layer* layer, int32_t index) {
  return reinterpret_cast<Keyframe*>(lstGetNth(&layer->keyframes, index + 1));
}

// A colour layer over startFrame .. endFrame with the keys, appended to the composition
// (which frees it).
inline Layer* makeLayer(int32_t startFrame, int32_t endFrame, std::initializer_list<KeySpec> keys) {
  Layer* layer = newLayer(testState.composition, kSourceColour, nullptr);
  layer->startFrame = startFrame;
  layer->endFrame = endFrame;
  for (const KeySpec& k : keys) {
    Keyframe* key = newKeyframe(testState.composition, layer);
    key->kind = k.kind;
    key->x = k.x;
    key->y = k.y;
    key->frame = k.kind == kKeyTimed ? k.frame : 0;
    key->segmentType = k.segmentType;
    key->easeOut = k.easeOut;
    key->easeIn = k.easeIn;
    lstAddTail(&layer->keyframes, &key->link);
  }
  lstAddTail(&testState.composition.layers, &layer->link);
  return layer;
}

inline std::vector<double> tableOf(const double* values, int32_t count) {
  return std::vector<double>(values, values + count);
}

// Exact equality, bit for bit (so that -0.0 and 0.0 differ and NaN equals itself).
inline ::testing::AssertionResult sameBits(const std::vector<double>& expected,
                                           const std::vector<double>& actual) {
  if (expected.size() != actual.size())
    return ::testing::AssertionFailure()
           << "sizes differ: " << expected.size() << " vs " << actual.size();
  for (size_t i = 0; i < expected.size(); ++i)
    if (std::bit_cast<uint64_t>(expected[i]) != std::bit_cast<uint64_t>(actual[i]))
      return ::testing::AssertionFailure()
             << "entry " << i << " differs: " << expected[i] << " vs " << actual[i];
  return ::testing::AssertionSuccess();
}

inline bool sameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The host log of the current test home.
inline std::string hostLog() { return readFile(hostSession().kvhome + "/log/host.log"); }
