// Undo and redo snapshots of the whole composition.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <set>
#include <string>

#include "core/session.h"
#include "format/fields.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "support/composition_fixture.h"
#include "support/key_fixture.h"
#include "support/test_home.h"

namespace {

class Undo : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    useFrame(720, 576, 100);
  }
  void TearDown() override { resetOperatorState(&testState); }
};

Layer* layerAt(int32_t index) {
  return asLayer(lstGetNth(&testState.composition.layers, index + 1));
}

// Every stored option, byte for byte: undo brings back the edit mode, the identity and
// the whole background, and leaves the grid, snap, view options, the stored length and
// the selection positions as they are now.
TEST_F(Undo, RestoreBringsBackExactlyTheBackgroundModeAndIdentity) {
  const std::set<std::string> restored = {
      "formatVersion", "editMode", "compositionId", "backgroundType", "backgroundFit",
      "tileScale", "panX", "panY", "backgroundClipId", "backgroundImageName",
      "backgroundImageChosen", "backgroundAnimName", "backgroundAnimChosen", "backgroundColour"};
  auto* record = reinterpret_cast<uint8_t*>(&testState.composition);
  auto fill = [&](uint8_t byte) {
    for (const FieldDef& f : compositionFields()) std::memset(record + f.offset, byte, fieldBytes(f));
  };
  fill(0xA5);
  ASSERT_EQ(pushUndo(&testState), 0);
  fill(0x5A);
  ASSERT_EQ(restoreUndo(&testState), 0);
  for (const FieldDef& f : compositionFields()) {
    const uint8_t expected = restored.count(f.name) ? 0xA5 : 0x5A;
    for (size_t i = 0; i < fieldBytes(f); ++i) {
      ASSERT_EQ(record[f.offset + i], expected) << f.name << " byte " << i;
    }
  }
}

TEST_F(Undo, RestoreBringsBackLayersBackgroundAndSelection) {
  Composition& c = testState.composition;
  Layer* clip = layerWithKeys(kSourceClip, 0, 99, {0, kPoint, 50, 99});
  Layer* colour = layerWithKeys(kSourceColour, 10, 60, {10, 60});
  c.editMode = 3;
  c.compositionId = 77;
  c.backgroundType = kBackgroundColour;
  c.backgroundColour = 0x12345678;
  c.panX = 7;
  c.backgroundAnimName.bytes[48] = 'a';
  testState.editor.zoomedOut = 1;
  c.currentLayer = colour;
  c.currentKeyframe = nodeAt(colour, 1);
  nodeAt(colour, 1)->angle = 123.5;
  ASSERT_EQ(pushUndo(&testState), 0);

  // Everything the snapshot holds changes, and so does an option it does not hold.
  c.editMode = 1;
  c.compositionId = 1;
  c.backgroundType = kBackgroundClip;
  c.backgroundColour = 0;
  c.panX = 0;
  c.backgroundAnimName.bytes[48] = 0;
  testState.editor.zoomedOut = 0;
  c.gridOn = 1;
  nodeAt(colour, 1)->angle = 0.0;
  lstRemove(&c.layers, &clip->link);
  freeLayer(clip);
  c.currentLayer = nullptr;
  c.currentKeyframe = nullptr;

  ASSERT_EQ(restoreUndo(&testState), 0);
  ASSERT_EQ(lstCount(&c.layers), 2);
  EXPECT_EQ(keyFrames(layerAt(0)), (std::vector<int32_t>{0, kPoint, 50, 99}));
  EXPECT_EQ(keyFrames(layerAt(1)), (std::vector<int32_t>{10, 60}));
  EXPECT_EQ(layerAt(1)->sourceType, kSourceColour);
  EXPECT_EQ(nodeAt(layerAt(1), 1)->angle, 123.5);
  EXPECT_EQ(c.editMode, 3);
  EXPECT_EQ(c.compositionId, 77u);
  EXPECT_EQ(c.backgroundType, kBackgroundColour);
  EXPECT_EQ(c.backgroundColour, 0x12345678u);
  EXPECT_EQ(c.panX, 7);
  EXPECT_EQ(c.backgroundAnimName.bytes[48], 'a');
  EXPECT_EQ(testState.editor.zoomedOut, 1);
  EXPECT_EQ(c.gridOn, 1);
  EXPECT_EQ(c.currentLayer, layerAt(1));
  EXPECT_EQ(c.currentKeyframe, nodeAt(layerAt(1), 1));
  EXPECT_EQ(c.currentFrame, 60);
  EXPECT_NE(layerAt(0)->path, nullptr);
  EXPECT_NE(layerAt(1)->path, nullptr);
  EXPECT_EQ(lstCount(&testState.undo.undoHistory), 0);
  EXPECT_EQ(hostSession().errorsLogged, 0);
}

TEST_F(Undo, RestoredPathPointTakesItsFrameOnThePath) {
  Layer* layer = layerWithKeys(kSourceClip, 0, 20, {0, kPoint, 20});
  // Halfway along a straight run from (100, 200) to (300, 200).
  nodeAt(layer, 1)->x = 200;
  nodeAt(layer, 1)->y = 200;
  testState.composition.currentLayer = layer;
  testState.composition.currentKeyframe = nodeAt(layer, 1);
  ASSERT_EQ(pushUndo(&testState), 0);
  ASSERT_EQ(restoreUndo(&testState), 0);
  ASSERT_EQ(testState.composition.currentKeyframe->kind, kKeyPathPoint);
  EXPECT_EQ(testState.composition.currentFrame, 10);
}

TEST_F(Undo, FiftyFirstSnapshotDropsTheOldest) {
  Composition& c = testState.composition;
  layerWithKeys(kSourceClip, 0, 99, {0, 99});
  for (uint32_t i = 1; i <= 51; ++i) {
    c.backgroundColour = i;
    ASSERT_EQ(pushUndo(&testState), 0);
  }
  EXPECT_EQ(lstCount(&testState.undo.undoHistory), kUndoDepth);
  for (uint32_t i = 51; i >= 2; --i) {
    ASSERT_EQ(restoreUndo(&testState), 0);
    EXPECT_EQ(c.backgroundColour, i);
  }
  EXPECT_EQ(lstCount(&testState.undo.undoHistory), 0);
  // Nothing left to undo: the composition stays.
  EXPECT_EQ(restoreUndo(&testState), 0);
  EXPECT_EQ(c.backgroundColour, 2u);
  EXPECT_EQ(lstCount(&c.layers), 1);
}

TEST_F(Undo, UndoThenRedoUsesTheTwoHistories) {
  Composition& c = testState.composition;
  c.backgroundColour = 1;
  ASSERT_EQ(pushUndo(&testState), 0);
  c.backgroundColour = 2;
  // The editor's undo: the present state goes to redo, then the undo snapshot returns.
  ASSERT_EQ(pushRedo(&testState), 0);
  ASSERT_EQ(restoreUndo(&testState), 0);
  EXPECT_EQ(c.backgroundColour, 1u);
  // Its redo: the present state goes to undo, then the redo snapshot returns.
  ASSERT_EQ(pushUndo(&testState), 0);
  ASSERT_EQ(restoreRedo(&testState), 0);
  EXPECT_EQ(c.backgroundColour, 2u);
  EXPECT_EQ(lstCount(&testState.undo.undoHistory), 1);
  EXPECT_EQ(lstCount(&testState.undo.redoHistory), 0);
}

TEST_F(Undo, DropNewestUndoKeepsTheOlderSnapshots) {
  Composition& c = testState.composition;
  dropNewestUndo(&testState);  // nothing to drop
  c.backgroundColour = 1;
  ASSERT_EQ(pushUndo(&testState), 0);
  c.backgroundColour = 2;
  ASSERT_EQ(pushUndo(&testState), 0);
  dropNewestUndo(&testState);
  EXPECT_EQ(lstCount(&testState.undo.undoHistory), 1);
  ASSERT_EQ(restoreUndo(&testState), 0);
  EXPECT_EQ(c.backgroundColour, 1u);
}

// GCC says __SANITIZE_ADDRESS__ under AddressSanitizer, clang __has_feature.
#if defined(__has_feature)
#define MO3_CLANG_ASAN __has_feature(address_sanitizer)
#else
#define MO3_CLANG_ASAN 0
#endif

// Bytes the allocator has handed out and not had back, mapped blocks included.
int64_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

TEST_F(Undo, FullHistoryOfTwentyLayersWithHundredKeysStaysUnderTwentyMegabytes) {
#if defined(__SANITIZE_ADDRESS__) || MO3_CLANG_ASAN
  GTEST_SKIP() << "the sanitizer's allocator is not the one mallinfo2 reports on";
#endif
  for (int i = 0; i < 20; ++i) addLayer(kSourceClip, 100);
  const int64_t before = heapInUse();
  for (int i = 0; i < kUndoDepth; ++i) ASSERT_EQ(pushUndo(&testState), 0);
  const int64_t history = heapInUse() - before;
  RecordProperty("historyBytes", std::to_string(history));
  EXPECT_LT(history, int64_t{20} << 20);
  // Every snapshot holds all 20 layers and 2000 keys.
  EXPECT_GT(history, static_cast<int64_t>(kUndoDepth * (20 * sizeof(Layer) + 2000 * sizeof(Keyframe))));
  clearUndoHistories(&testState);
  EXPECT_LT(heapInUse() - before, 4096);
}

}  // namespace
