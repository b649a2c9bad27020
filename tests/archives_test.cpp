// Composition and move archives through the host's file requester (answered headless):
// round trips into other frame sizes and effect lengths, the three composition load
// modes, moves, crops, hand-written older versions, damaged files, lost sources,
// cancelling, refused names and saves that fail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "archives/archives.h"
#include "core/session.h"
#include "format/settings_codec.h"
#include "gui/gui_host.h"
#include "gui/gui_state.h"
#include "host/res.h"
#include "host/ug.h"
#include "key_nodes.h"
#include "lifecycle/host_facts.h"
#include "model/layers.h"
#include "model/undo_history.h"
#include "montavo3.h"
#include "settings/settings_file.h"
#include "support/composition_fixture.h"
#include "support/media_files.h"
#include "support/test_home.h"

namespace fs = std::filesystem;

namespace {

// Little-endian bytes laid out by hand, field after field.
struct Bytes {
  // Shifting the values out byte by byte gives the file's byte order on any machine, so the
  // hand-made archives do not depend on the host or on the code under test.
  std::string s;
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
  }
  void u16(uint16_t v) {
    s += static_cast<char>(v);
    s += static_cast<char>(v >> 8);
  }
  // Takes the bits as an integer first, so that infinities go out unchanged like any other value.
  void f64(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i) s += static_cast<char>(bits >> (8 * i));
  }
  void zeros(size_t n) { s.append(n, '\0'); }
  void unchosenName() {  // a media name record and its chosen flag
    zeros(112);
    u32(0);
  }
  // Writes exactly chars units of two bytes, padding with zeros, because a text field has a fixed
  // size: 201 units take 402 bytes. A text of chars units or more would be left without a
  // terminator.
  void text(const char16_t* t, size_t chars) {
    const size_t length = std::char_traits<char16_t>::length(t);
    for (size_t i = 0; i < chars; ++i) u16(i < length ? t[i] : 0);
  }
};

// Like ratioAt, copies the bytes because the ratios in a file are not aligned to 8.
double f64At(const std::string& bytes, size_t at) {
  double d;
  std::memcpy(&d, bytes.data() + at, 8);
  return d;
}

// Offsets of version 4: the composition header is 260 bytes before the layer count,
// a layer record's fields 2432 bytes before its key count, a key record 112 bytes.
constexpr size_t kHeaderBytes = 260;
// The four parts add up to a whole file: a composition of one layer with three keys takes 260 + 4
// + 2432 + 4 + 3 * 112 = 3036 bytes. A move archive has just the 4-byte version in place of the
// header and layer count.
constexpr size_t kLayerFieldBytes = 2432;
constexpr size_t kKeyBytes = 112;
constexpr size_t kKeyCropAt = 40;

// Positions count from 1, as in layerAt, so keyAt(layer, 1) is the first key of the list.
Keyframe* keyAt(const Layer* layer, int n) { return asKey(lstGetNth(&layer->keyframes, n)); }
// Right and bottom are the last pixels inside the crop: 0, 0, 63, 47 is the whole of a 64 x 48
// picture.
void setCrop(Keyframe* key, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  key->cropLeft = left;
  key->cropTop = top;
  key->cropRight = right;
  key->cropBottom = bottom;
}
Layer* layerAt(int n) { return asLayer(lstGetNth(&testState.composition.layers, n)); }

// Goes in list order and includes path points, so the result also shows the order of the keys and
// how many there are.
std::vector<int32_t> framesOf(const Layer* layer) {
  std::vector<int32_t> frames;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) frames.push_back(asKey(n)->frame);
  return frames;
}
std::vector<int32_t> xsOf(const Layer* layer) {
  std::vector<int32_t> xs;
  for (ListNode* n = lstFirst(&layer->keyframes); n; n = lstNext(n)) xs.push_back(asKey(n)->x);
  return xs;
}

// A colour-area layer on frames start..end with timed keys at the frames and x positions.
Layer* colourLayer(int32_t start, int32_t end, const std::vector<int32_t>& frames, const std::vector<int16_t>& xs) {
  // Both lists must have the same length, as xs is indexed by the position in frames. The layer
  // ends up in testState's composition, which owns it from then on: a returned pointer is stale
  // once newProject or a replacing load has freed the layers.
  Layer* layer = newLayer(testState.composition, kSourceColour, nullptr);
  layer->startFrame = start;
  layer->endFrame = end;
  for (size_t i = 0; i < frames.size(); ++i) {
    Keyframe* key = newKeyframe(testState.composition, layer);
    key->frame = frames[i];
    key->x = xs[i];
    lstAddTail(&layer->keyframes, &key->link);
  }
  lstAddTail(&testState.composition.layers, &layer->link);
  return layer;
}

// Requesters are answered from a queue, so a test queues its answers before the call that asks, in
// the order of the questions. TearDown fails a test that leaves an answer unused, which catches
// code that skipped a question.
class Archives : public ::testing::Test {
 protected:
  void SetUp() override {
    home = freshTestHome();
    guiReset();
    HostSession& s = hostSession();
    // Two scenes of 100 frames give clip layers and the background something to refer to by id.
    s.scenes = {{0x1001, "One", "pattern:bars", 100}, {0x1002, "Two", "pattern:gradient", 100}};
    s.activeScene = 0x1001;
    useFrame(720, 576, 100);
    applyDefaultOptions(&testState.composition);
    // The archive folders have to exist before a test writes hand-made files into them or counts
    // their entries.
    ASSERT_EQ(createOperatorDirs(&testState), 0);
    testState.editor.strings = resLoadStrings("montavo3");
    ASSERT_NE(testState.editor.strings, nullptr);
    liveAtStart = s.liveImages;
  }
  void TearDown() override {
    // The strings are released and the pointer cleared before the state that holds it is reset.
    resFreeStrings(testState.editor.strings);
    testState.editor.strings = nullptr;
    resetOperatorState(&testState);
    EXPECT_EQ(hostSession().liveImages, liveAtStart);
    // Checked before guiReset, which would otherwise hide the answers left over.
    EXPECT_TRUE(guiState().answers.empty()) << "a requester that should have asked did not";
    guiReset();
  }

  // Spells the path out instead of asking the code under test for it, so a wrong folder or
  // extension shows as a missing file.
  std::string comp(const std::string& name) const { return home + "/programs/montavo3/archives/comp/" + name + ".moc"; }
  std::string move(const std::string& name) const { return home + "/programs/montavo3/archives/move/" + name + ".mom"; }
  // The name goes in without its extension, the way the requester hands it back.
  static void answerFile(const std::string& name) { guiQueueAnswer("file", {name}); }

  // A new project: the frame and effect length, no layers, default background.
  static void newProject(int32_t width, int32_t height, uint32_t frames) {
    // The layers go first, then the histories, and modified is cleared last, so that a later 1 in
    // it, or an undo step, can come only from what the test does next.
    freeAllLayers(&testState.composition.layers);
    clearUndoHistories(&testState);
    useFrame(width, height, frames);
    applyDefaultOptions(&testState.composition);
    testState.composition.modified = 0;
  }

  // Everything a load may change: the stored composition, the undo history, modified.
  std::string fingerprint() const {
    const std::string path = home + "/fingerprint.mo3";
    // Brings the stored selection up to date before writing, so that a changed selection counts as
    // a change too.
    storeSelectionPositions(&testState.composition);
    EXPECT_EQ(writeSettingsFile(&testState.composition, path), 0);
    return readFile(path) + std::to_string(lstCount(&testState.undo.undoHistory)) +
           std::to_string(testState.composition.modified);
  }

  void writeStill(const std::string& relative, const char* size) {
    // The size is given as in "64x48". A failed assertion here leaves only this helper, not the
    // calling test.
    ASSERT_TRUE(makeMedia(home + relative, std::string("color=c=red:s=") + size));
  }

  std::string home;
  int64_t liveAtStart = 0;
};

TEST_F(Archives, CompositionKeepsRelativePlacesAndSizesInAnotherFrame) {
  Layer* area = colourLayer(0, 99, {0, 40, 99}, {0, 360, -100});
  // The first key keeps x and y at 0 and the last lies left of the frame, so the infinite ratios
  // and a negative one both go through the file.
  keyAt(area, 1)->y = 0;
  keyAt(area, 2)->width = 100;
  keyAt(area, 2)->height = 50;
  keyAt(area, 3)->y = 700;
  xcscpy(area->captionText, u"Caption kept");
  area->borderOn = 1;
  area->borderWidth = 9;
  Layer* clip = addLayer(kSourceClip, 2);
  clip->sourceClipId = 0x1002;
  // The crop lies inside the 720 x 576 frame without covering it, so it is not stored as none.
  setCrop(keyAt(clip, 2), 10, 20, 709, 555);
  Composition& c = testState.composition;
  // These background values are stored as they are, not as ratios, and must come back unchanged in
  // the larger frame.
  c.backgroundType = kBackgroundColour;
  c.backgroundColour = 0x51F05A9A;
  c.backgroundFit = 2;
  c.tileScale = 50;
  c.panX = 5;
  c.panY = 7;
  answerFile("mix");
  ASSERT_EQ(saveCompositionArchive(&testState), 0);
  ASSERT_TRUE(fs::exists(comp("mix")));

  // What the archive held, for comparison once the composition is gone.
  struct Key { int16_t x, y, width, height, cropLeft, cropTop, cropRight, cropBottom; };
  // Plain copies are needed because newProject frees the layers and their keys.
  std::vector<std::vector<Key>> saved;
  for (ListNode* l = lstFirst(&c.layers); l; l = lstNext(l)) {
    saved.emplace_back();
    for (ListNode* k = lstFirst(&asLayer(l)->keyframes); k; k = lstNext(k)) {
      const Keyframe* key = asKey(k);
      saved.back().push_back({key->x, key->y, key->width, key->height, key->cropLeft, key->cropTop,
                              key->cropRight, key->cropBottom});
    }
  }

  newProject(1920, 1080, 100);
  // Gives the replacing load a layer to discard. Two layers afterwards, not three, show that it
  // went.
  colourLayer(0, 99, {0, 99}, {1, 2});
  answerFile("mix");
  loadCompositionArchive(&testState, kLoadReplace);

  ASSERT_EQ(lstCount(&c.layers), 2);
  const double sx = 1920.0 / 720, sy = 1080.0 / 576;
  for (int l = 0; l < 2; ++l) {
    const Layer* layer = layerAt(l + 1);
    ASSERT_EQ(lstCount(&layer->keyframes), static_cast<int32_t>(saved[l].size()));
    for (size_t k = 0; k < saved[l].size(); ++k) {
      SCOPED_TRACE(testing::Message() << "layer " << l + 1 << " key " << k + 1);
      const Keyframe* key = keyAt(layer, static_cast<int>(k) + 1);
      const Key& was = saved[l][k];
      // A loaded value loses its fraction, hence the tolerance of 1: a width of 100 becomes 100 *
      // 1920 / 720 = 266.67 and is read as 266.
      EXPECT_NEAR(key->x, was.x * sx, 1.0);
      EXPECT_NEAR(key->y, was.y * sy, 1.0);
      EXPECT_NEAR(key->width, was.width * sx, 1.0);
      EXPECT_NEAR(key->height, was.height * sy, 1.0);
      // No crop stays -1. Scaled like a position it would become -2.67.
      if (was.cropLeft == -1) {
        EXPECT_EQ(key->cropLeft, -1);
        EXPECT_EQ(key->cropBottom, -1);
      } else {  // a clip's crop is relative to the frame
        EXPECT_NEAR(key->cropLeft, was.cropLeft * sx, 1.0);
        EXPECT_NEAR(key->cropTop, was.cropTop * sy, 1.0);
        EXPECT_NEAR(key->cropRight, was.cropRight * sx, 1.0);
        EXPECT_NEAR(key->cropBottom, was.cropBottom * sy, 1.0);
      }
    }
  }
  // x = 0 and y = 0 are stored as infinities and come back exactly.
  EXPECT_EQ(keyAt(layerAt(1), 1)->x, 0);
  EXPECT_EQ(keyAt(layerAt(1), 1)->y, 0);
  // The stored ratio is 720 / -100 = -7.2, and 1920 / -7.2 = -266.67 loses its fraction towards
  // zero, giving -266.
  EXPECT_EQ(keyAt(layerAt(1), 3)->x, static_cast<int16_t>(1920.0 / (720.0 / -100)));

  const Layer* first = layerAt(1);
  EXPECT_EQ(std::u16string(first->captionText), u"Caption kept");
  EXPECT_EQ(first->borderWidth, 9);
  EXPECT_EQ(first->layerId, 0u);
  EXPECT_EQ(first->showPicture, 1);
  EXPECT_EQ(layerAt(2)->sourceClipId, 0x1002);
  EXPECT_EQ(c.backgroundType, kBackgroundColour);
  EXPECT_EQ(c.backgroundColour, 0x51F05A9Au);
  EXPECT_EQ(c.backgroundFit, 2);
  EXPECT_EQ(c.tileScale, 50u);
  EXPECT_EQ(c.panX, 5);
  EXPECT_EQ(c.panY, 7);
  EXPECT_EQ(c.modified, 1);
  // newProject emptied the history, so this one step comes from the load, which must be undoable
  // as a whole.
  EXPECT_EQ(lstCount(&testState.undo.undoHistory), 1);
  EXPECT_EQ(c.currentLayer, first);
  EXPECT_EQ(c.currentKeyframe, keyAt(first, 1));
  // The path is not among the archived fields checked here, so the load has to leave the new layer
  // with one of its own.
  EXPECT_NE(first->path, nullptr);
}

TEST_F(Archives, ShorterEffectKeepsSpansInProportion) {
  colourLayer(0, 99, {0, 50, 99}, {100, 200, 300});
  // Start 20 of 100 becomes 10 of 50 and end 59 becomes 29.5, cut to 29. The key on frame 40 is 20
  // frames into a span of 40, so it lands 10 into the new span of 20, on frame 20.
  colourLayer(20, 59, {20, 40, 59}, {100, 200, 300});
  colourLayer(0, 99, {0, 1, 98, 99}, {100, 200, 300, 400});
  answerFile("long");
  ASSERT_EQ(saveCompositionArchive(&testState), 0);

  newProject(720, 576, 50);
  answerFile("long");
  loadCompositionArchive(&testState, kLoadReplace);
  ASSERT_EQ(lstCount(&testState.composition.layers), 3);
  EXPECT_EQ(layerAt(1)->startFrame, 0);
  EXPECT_EQ(layerAt(1)->endFrame, 49);
  EXPECT_EQ(framesOf(layerAt(1)), (std::vector<int32_t>{0, 25, 49}));
  EXPECT_EQ(layerAt(2)->startFrame, 10);
  EXPECT_EQ(layerAt(2)->endFrame, 29);
  EXPECT_EQ(framesOf(layerAt(2)), (std::vector<int32_t>{10, 20, 29}));
  // Frames 0 and 1 of 100 land on frame 0 of 50, where the later key goes; 98 and 99
  // land on 49, where the earlier goes, because the last node keeps the layer's end.
  EXPECT_EQ(framesOf(layerAt(3)), (std::vector<int32_t>{0, 49}));
  // The x values tell which twin stayed: 100 and 400 are the first and last key, 200 and 300 went.
  EXPECT_EQ(xsOf(layerAt(3)), (std::vector<int32_t>{100, 400}));
}

TEST_F(Archives, ReplaceAndAddModes) {
  colourLayer(0, 99, {0, 99}, {10, 20});
  colourLayer(0, 99, {0, 99}, {30, 40});
  answerFile("two");
  ASSERT_EQ(saveCompositionArchive(&testState), 0);

  newProject(720, 576, 100);
  colourLayer(0, 99, {0, 99}, {1, 2});
  answerFile("two");
  // Adding puts the archive's two layers behind the one already there and leaves that one as it
  // was.
  loadCompositionArchive(&testState, kLoadAdd);
  ASSERT_EQ(lstCount(&testState.composition.layers), 3);
  EXPECT_EQ(xsOf(layerAt(1)), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(xsOf(layerAt(3)), (std::vector<int32_t>{30, 40}));

  answerFile("two");
  loadCompositionArchive(&testState, kLoadReplace);
  ASSERT_EQ(lstCount(&testState.composition.layers), 2);
  EXPECT_EQ(xsOf(layerAt(1)), (std::vector<int32_t>{10, 20}));
  // One undo step for each load, however many layers it adds or removes.
  EXPECT_EQ(lstCount(&testState.undo.undoHistory), 2);
}

TEST_F(Archives, ApplyMotionReusesTheArchiveLayersInTurnWhenConfirmed) {
  colourLayer(0, 99, {0, 99}, {100, 200});
  colourLayer(0, 99, {0, 50, 99}, {300, 400, 500});
  answerFile("motions");
  ASSERT_EQ(saveCompositionArchive(&testState), 0);

  // The archive has two motions for five layers. The first two layers take them in either case;
  // the question is about the other three. Answer 1 starts again at the first motion, giving
  // motions 1, 2 and 1, while answer 2 leaves those layers with their own keys.
  struct Case {
    const char* answer;  // to the reuse question
    std::vector<int32_t> thirdToFifth[3];
  };
  const Case cases[] = {
      {"1", {{100, 200}, {300, 400, 500}, {100, 200}}},
      {"2", {{7, 8}, {7, 8}, {7, 8}}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.answer);
    newProject(720, 576, 100);
    for (int i = 0; i < 5; ++i) {
      // The spans are 0 to 60, 10 to 65, 20 to 70, 30 to 75 and 40 to 80, each of a different
      // length, so keys that kept the archive's times would not fit.
      Layer* layer = colourLayer(10 * i, 60 + 5 * i, {10 * i, 60 + 5 * i}, {7, 8});
      xcscpy(layer->captionText, u"own look");
    }
    Layer* text = layerAt(4);
    // Changed after the layer is built, to show that a motion from a colour area can be applied to
    // another source type without changing it.
    text->sourceType = kSourceText;
    answerFile("motions");
    // Queued behind the file answer, because the file is chosen before the question can arise.
    guiQueueAnswer("button", {t.answer});
    loadCompositionArchive(&testState, kLoadApplyMotion);

    ASSERT_EQ(lstCount(&testState.composition.layers), 5);
    EXPECT_EQ(xsOf(layerAt(1)), (std::vector<int32_t>{100, 200}));
    EXPECT_EQ(xsOf(layerAt(2)), (std::vector<int32_t>{300, 400, 500}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(xsOf(layerAt(i + 3)), t.thirdToFifth[i]) << "layer " << i + 3;
    for (int i = 0; i < 5; ++i) {
      const Layer* layer = layerAt(i + 1);
      SCOPED_TRACE(i + 1);
      // Each layer keeps its span and look; the motion is timed inside the span.
      EXPECT_EQ(layer->startFrame, 10 * i);
      EXPECT_EQ(layer->endFrame, 60 + 5 * i);
      EXPECT_EQ(std::u16string(layer->captionText), u"own look");
      // The second layer has 56 frames, so a key 99 hundredths along falls at 55.44, cut to 55,
      // and 10 + 55 is its last frame, 65.
      EXPECT_EQ(framesOf(layer).front(), layer->startFrame);
      EXPECT_EQ(framesOf(layer).back(), layer->endFrame);
    }
    EXPECT_EQ(layerAt(4)->sourceType, kSourceText);
    EXPECT_EQ(testState.composition.currentLayer, layerAt(1));
  }
  // The second archive layer's middle key sits half way through the second layer's span.
  EXPECT_EQ(keyAt(layerAt(2), 2)->frame, 10 + 56 / 2);
}

TEST_F(Archives, MoveAddedAsANewLayerSpansTheWholeEffect) {
  Layer* layer = colourLayer(20, 59, {20, 40, 59}, {100, 200, 300});
  keyAt(layer, 2)->opacity = 99;
  keyAt(layer, 2)->angle = 30.5;
  answerFile("swing");
  ASSERT_EQ(saveMoveArchive(&testState, layer), 0);
  ASSERT_TRUE(fs::exists(move("swing")));

  newProject(720, 576, 50);
  colourLayer(0, 49, {0, 49}, {1, 2});
  answerFile("swing");
  // With 0 as the last argument the move becomes a new layer and the layer passed in keeps its
  // keys.
  loadMoveArchive(&testState, layerAt(1), 0);
  ASSERT_EQ(lstCount(&testState.composition.layers), 2);
  const Layer* added = layerAt(2);
  EXPECT_EQ(added->startFrame, 0);
  EXPECT_EQ(added->endFrame, 49);
  // The old span of 40 frames is stretched to 50. The last key, 39 frames in, would fall at 48.75
  // and be cut to 48, so it is moved onto the layer's end, 49.
  EXPECT_EQ(framesOf(added), (std::vector<int32_t>{0, 25, 49}));
  EXPECT_EQ(xsOf(added), (std::vector<int32_t>{100, 200, 300}));
  // Opacity and angle depend on no whole and come back exactly.
  EXPECT_EQ(keyAt(added, 2)->opacity, 99);
  EXPECT_EQ(keyAt(added, 2)->angle, 30.5);
  EXPECT_EQ(testState.composition.currentLayer, added);
  EXPECT_EQ(testState.composition.currentKeyframe, keyAt(added, 1));
  EXPECT_EQ(testState.composition.modified, 1);
}

TEST_F(Archives, MoveAppliedToTheCurrentLayerKeepsItsSpanAndLook) {
  Layer* mover = colourLayer(0, 99, {0, 50, 99}, {100, 200, 300});
  // A path point shapes the way between timed keys. It stays in its place in the list but comes
  // back without a time or an opacity.
  keyAt(mover, 2)->kind = kKeyPathPoint;
  keyAt(mover, 3)->opacity = 17;
  keyAt(mover, 1)->keepAspect = 1;
  keyAt(mover, 1)->width = 200;
  keyAt(mover, 1)->height = 100;
  answerFile("arc");
  ASSERT_EQ(saveMoveArchive(&testState, mover), 0);

  newProject(720, 576, 100);
  Layer* target = colourLayer(10, 30, {10, 30}, {1, 2});
  xcscpy(target->captionText, u"target");
  // Set on a key that the move replaces, so this crop must be gone afterwards.
  keyAt(target, 2)->cropLeft = 3;
  answerFile("arc");
  // With 1 as the last argument the layer's two keys give way to the move's three, while span,
  // caption and source stay.
  loadMoveArchive(&testState, target, 1);
  ASSERT_EQ(lstCount(&testState.composition.layers), 1);
  EXPECT_EQ(target->startFrame, 10);
  EXPECT_EQ(target->endFrame, 30);
  EXPECT_EQ(xsOf(target), (std::vector<int32_t>{100, 200, 300}));
  EXPECT_EQ(framesOf(target), (std::vector<int32_t>{10, 0, 30}));  // a path point keeps no time
  EXPECT_EQ(keyAt(target, 2)->kind, kKeyPathPoint);
  EXPECT_EQ(keyAt(target, 2)->opacity, 0);
  EXPECT_EQ(keyAt(target, 3)->opacity, 17);
  EXPECT_EQ(keyAt(target, 3)->cropLeft, -1);
  EXPECT_EQ(keyAt(target, 1)->keepAspect, 0);  // a colour area keeps no aspect
  EXPECT_EQ(std::u16string(target->captionText), u"target");
  EXPECT_EQ(testState.composition.currentLayer, target);
  EXPECT_EQ(testState.composition.currentKeyframe, keyAt(target, 1));
  // The current frame follows the selection to the first key, on the layer's start.
  EXPECT_EQ(testState.composition.currentFrame, 10);
  EXPECT_EQ(keyAt(target, 1)->width, 200);

  // A clip keeps its aspect: the 200 x 100 key is refitted to the frame's 5:4 inside it.
  Layer* clip = addLayer(kSourceClip, 1);
  clip->sourceClipId = 0x1001;
  answerFile("arc");
  loadMoveArchive(&testState, clip, 1);
  const Keyframe* fitted = keyAt(clip, 1);
  EXPECT_EQ(fitted->keepAspect, 1);
  // The height is kept and the width follows it: 100 * 720 / 576 = 125. Widths have to be even, so
  // 124 and 126 are both accepted.
  EXPECT_EQ(fitted->height, 100);
  EXPECT_NEAR(fitted->width, 125, 1);
  EXPECT_EQ(fitted->width % 2, 0);
}

TEST_F(Archives, CropOfTheWholePictureIsStoredAsNone) {
  writeStill("/imagepool/red.png", "64x48");
  Layer* still = addLayer(kSourceStill, 2);
  still->imageName = mediaName("/imagepool/red.png");
  // The first crop covers the whole 64 x 48 picture and is stored as none; the second is a real
  // part of it.
  setCrop(keyAt(still, 1), 0, 0, 63, 47);
  setCrop(keyAt(still, 2), 8, 6, 39, 29);
  answerFile("crops");
  ASSERT_EQ(saveMoveArchive(&testState, still), 0);

  const std::string bytes = readFile(move("crops"));
  ASSERT_EQ(bytes.size(), 4 + kLayerFieldBytes + 4 + 2 * kKeyBytes);
  // 2440: the version, the layer's fields and the key count come before the first key.
  const size_t firstKey = 4 + kLayerFieldBytes + 4;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f64At(bytes, firstKey + kKeyCropAt + 8 * i), -1.0);
  const size_t secondCrop = firstKey + kKeyBytes + kKeyCropAt;
  EXPECT_EQ(f64At(bytes, secondCrop), 64.0 / 8);       // left, of the source width
  EXPECT_EQ(f64At(bytes, secondCrop + 8), 48.0 / 6);   // top, of the source height

  answerFile("crops");
  // Without a layer to apply it to, the move is added behind the still, which is why it is read
  // from place 2.
  loadMoveArchive(&testState, nullptr, 0);
  const Layer* loaded = layerAt(2);
  EXPECT_EQ(keyAt(loaded, 1)->cropLeft, -1);
  EXPECT_EQ(keyAt(loaded, 1)->cropBottom, -1);
  const Keyframe* back = keyAt(loaded, 2);
  EXPECT_EQ(back->cropLeft, 8);
  EXPECT_EQ(back->cropTop, 6);
  // Left and top have the exact ratio 8.0. A ratio such as 64 / 39 is rounded, so dividing by it
  // may end just below 39 and be cut to 38.
  EXPECT_NEAR(back->cropRight, 39, 1);
  EXPECT_NEAR(back->cropBottom, 29, 1);
}

// A composition archive of one colour-area layer in an older version, laid out by hand;
// its span is stored as the ratios start and end of the effect's length.
std::string oldArchive(uint32_t version, double start = 0.0, double end = 2.0) {
  // The fields must follow the record's order exactly, as nothing in the file marks them. The
  // version tests sit where the added fields belong in the record, not at its end.
  Bytes b;
  b.u32(version);
  b.u32(kBackgroundColour);  // backgroundType, backgroundFit, tileScale
  b.u32(1);
  b.u32(0);
  // -1 in 16 bits.
  b.u16(0xFFFF);  // panX, panY
  b.u16(0xFFFF);
  b.u32(0);  // backgroundClipId
  b.unchosenName();
  b.unchosenName();
  b.u32(0x10808077);  // backgroundColour
  b.u32(1);           // layers
  b.u32(kSourceColour);
  b.u32(0);
  b.unchosenName();
  b.unchosenName();
  b.u32(0x23456789);  // fillColour
  b.u32(0);           // captionOn
  b.u32(1);           // captionFitWidth
  b.text(u"Old", 201);
  b.u32(4);
  b.text(u"DejaVu Sans", 51);
  b.u32(350);
  b.u32(100);
  b.zeros(1360);
  b.u32(1);  // borderOn, borderType, borderColour
  b.u32(2);
  b.u32(0);
  b.unchosenName();
  b.u32(0);  // borderWidth: 0 with a border is corrected to 1
  b.u32(7);  // softEdge
  if (version >= 3) {
    b.u32(9);  // shadowBlur, reservedWord
    b.u32(5);
  }
  b.u32(1);  // shadowOn, shadowColour, shadowDirection
  b.u32(0);
  b.u32(3);
  b.u32(0);  // shadowDistance: 0 with a shadow is corrected to 1
  if (version >= 4) b.u32(0);  // shadowFollowsOpacity
  b.u32(0);  // maskOn
  b.unchosenName();
  if (version >= 2) b.u32(1);  // screenBlend, which clears the border
  // The default end of 2.0 means 100 / 2 = frame 50, so the layer has 51 frames.
  b.f64(start);
  b.f64(end);
  b.u32(3);
  for (int k = 0; k < 3; ++k) {
    b.u32(kKeyTimed);
    b.f64(k == 0 ? INFINITY : 2.0);   // x: 0, then half the frame
    b.f64(4.0);                       // y: a quarter
    // The last key is stored with the same time as the first, 0.0. It survives because the last
    // node is moved to the layer's end before twins are looked for. The middle key falls at 51 / 2
    // = 25.5, cut to 25.
    b.f64(k == 1 ? 2.0 : 0.0);        // time: the middle key half way
    b.u32(2);
    b.u32(1);
    b.u32(3);
    for (int i = 0; i < 4; ++i) b.f64(-1.0);
    b.f64(4.0);  // width, height
    b.f64(3.0);
    b.u32(0);
    b.u32(200);
    b.f64(45.0);
    b.u32(1);
    b.u32(2);
  }
  return b.s;
}

TEST_F(Archives, OlderVersionsLoadWithTheirDefaults) {
  struct Case {
    uint32_t version;
    int32_t screenBlend, borderOn, shadowBlur, reservedWord, shadowFollowsOpacity;
  };
  // Before version 3 the blur is taken from softEdge, which is 7 in the file, and the reserved
  // word is 0. Before version 4 the shadow follows the opacity by default, while version 4 stores
  // 0 here. Version 1 has no screenBlend to clear the border, so its border stays on.
  const Case cases[] = {
      {1, 0, 1, 7, 0, 1},
      {2, 1, 0, 7, 0, 1},
      {3, 1, 0, 9, 5, 1},
      {4, 1, 0, 9, 5, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.version);
    newProject(720, 576, 100);
    writeHomeFile("/programs/montavo3/archives/comp/old.moc", oldArchive(t.version));
    answerFile("old");
    loadCompositionArchive(&testState, kLoadReplace);
    ASSERT_EQ(lstCount(&testState.composition.layers), 1);
    const Layer* layer = layerAt(1);
    EXPECT_EQ(layer->screenBlend, t.screenBlend);
    EXPECT_EQ(layer->borderOn, t.borderOn);
    // The width is corrected even where screenBlend has switched the border off.
    EXPECT_EQ(layer->borderWidth, 1);
    EXPECT_EQ(layer->shadowDistance, 1);
    EXPECT_EQ(layer->shadowBlur, t.shadowBlur);
    EXPECT_EQ(layer->reservedWord, t.reservedWord);
    EXPECT_EQ(layer->shadowFollowsOpacity, t.shadowFollowsOpacity);
    EXPECT_EQ(layer->fillColour, 0x23456789u);
    EXPECT_EQ(std::u16string(layer->captionText), u"Old");
    EXPECT_EQ(layer->startFrame, 0);
    EXPECT_EQ(layer->endFrame, 50);
    EXPECT_EQ(framesOf(layer), (std::vector<int32_t>{0, 25, 50}));
    EXPECT_EQ(xsOf(layer), (std::vector<int32_t>{0, 360, 360}));
    const Keyframe* key = keyAt(layer, 2);
    // A quarter of 576. Width and height follow in the same way: 720 / 4 = 180 and 576 / 3 = 192.
    EXPECT_EQ(key->y, 144);
    EXPECT_EQ(key->width, 180);
    EXPECT_EQ(key->height, 192);
    EXPECT_EQ(key->cropLeft, -1);
    EXPECT_EQ(key->segmentType, 2);
    EXPECT_EQ(key->easeIn, 3);
    EXPECT_EQ(key->opacity, 200);
    EXPECT_EQ(key->angle, 45.0);
    EXPECT_EQ(key->extraTurns, 2u);
    EXPECT_EQ(testState.composition.backgroundColour, 0x10808077u);
  }
}

TEST_F(Archives, StoredSpansAreKeptInsideTheEffect) {
  struct Case {
    double start, end;
    int32_t startFrame, endFrame;
  };
  // A span needs at least two frames, so the start may be 98 at most and the end must lie after
  // it. In the last case both ratios give 100 / 4 = 25, and the end moves on to 26.
  const Case cases[] = {
      {0.0, 1.0, 0, 99},   // the effect's length itself ends on its last frame
      {1.0, 1.0, 98, 99},  // a start past the last but one frame
      {0.0, 0.0, 0, 1},    // an end on frame 0
      {4.0, 4.0, 25, 26},  // start and end on one frame: the end grows
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << t.start << " " << t.end);
    newProject(720, 576, 100);
    writeHomeFile("/programs/montavo3/archives/comp/span.moc", oldArchive(4, t.start, t.end));
    answerFile("span");
    loadCompositionArchive(&testState, kLoadReplace);
    ASSERT_EQ(lstCount(&testState.composition.layers), 1);
    EXPECT_EQ(layerAt(1)->startFrame, t.startFrame);
    EXPECT_EQ(layerAt(1)->endFrame, t.endFrame);
    // The keys are timed in the corrected span, so the first and last sit on its ends and not on
    // the stored ones.
    EXPECT_EQ(framesOf(layerAt(1)).front(), t.startFrame);
    EXPECT_EQ(framesOf(layerAt(1)).back(), t.endFrame);
  }
}

TEST_F(Archives, DamagedArchivesLeaveTheCompositionAsItWas) {
  colourLayer(0, 99, {0, 50, 99}, {1, 2, 3});
  answerFile("good");
  ASSERT_EQ(saveCompositionArchive(&testState), 0);
  const std::string good = readFile(comp("good"));
  // Confirms the layout before the offsets below are used to patch single words of it.
  ASSERT_EQ(good.size(), kHeaderBytes + 4 + kLayerFieldBytes + 4 + 3 * kKeyBytes);
  const size_t layerCountAt = kHeaderBytes;
  const size_t keyCountAt = kHeaderBytes + 4 + kLayerFieldBytes;
  // Returns a changed copy with one word overwritten, lowest byte first, and leaves the good bytes
  // for the next case.
  auto patched = [&](size_t at, uint32_t v) {
    std::string bytes = good;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The two huge counts must be refused before anything is sized or read by them. With a layer
  // count of 2 the first layer is complete, so the failure comes after a good layer has been read
  // and that layer must not reach the composition.
  const Case cases[] = {
      {"cut in the version", good.substr(0, 3)},
      {"cut in the header", good.substr(0, 100)},
      {"a layer count the bytes cannot hold", patched(layerCountAt, 0xFFFFFFFFu)},
      {"two layers in the bytes of one", patched(layerCountAt, 2)},
      {"a key count the bytes cannot hold", patched(keyCountAt, 0x7FFFFFFFu)},
      {"a layer without keys", patched(keyCountAt, 0)},
      {"cut in the last key", good.substr(0, good.size() - 1)},
  };
  newProject(720, 576, 100);
  // Differs from the archive in its keys, so a load that got part of the way would change the
  // fingerprint.
  colourLayer(0, 99, {0, 99}, {5, 6});
  const std::string before = fingerprint();
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    writeHomeFile("/programs/montavo3/archives/comp/bad.moc", t.bytes);
    // Noted for each case, since the counter keeps growing through the loop and each damaged file
    // has to log an error of its own.
    const int32_t errors = hostSession().errorsLogged;
    answerFile("bad");
    loadCompositionArchive(&testState, kLoadReplace);
    EXPECT_EQ(fingerprint(), before);
    EXPECT_GT(hostSession().errorsLogged, errors);
  }
}

TEST_F(Archives, LostSourcesBecomeGreen) {
  writeStill("/imagepool/gone.png", "32x32");
  Layer* still = addLayer(kSourceStill, 2);
  still->imageName = mediaName("/imagepool/gone.png");
  setCrop(keyAt(still, 1), 2, 2, 20, 20);
  Composition& c = testState.composition;
  c.backgroundType = kBackgroundImage;
  c.backgroundImageName = mediaName("/imagepool/gone.png");
  c.backgroundImageChosen = 1;
  c.backgroundFit = 3;
  c.tileScale = 40;
  answerFile("lost");
  ASSERT_EQ(saveCompositionArchive(&testState), 0);
  // Removed after the save and not before: saving has to open the still to measure its crops.
  fs::remove(home + "/imagepool/gone.png");

  answerFile("lost");
  loadCompositionArchive(&testState, kLoadReplace);
  const uint32_t green = ugRGB2YUV(0x00FF00FF);
  const Layer* layer = layerAt(1);
  EXPECT_EQ(layer->sourceType, kSourceColour);
  EXPECT_EQ(layer->fillColour, green);
  EXPECT_EQ(layer->imageChosen, 0);
  EXPECT_EQ(keyAt(layer, 1)->keepAspect, 1);  // the keys are left as they were
  // The crop of 2, 2, 20, 20 was stored as ratios, but with the source gone there is no picture to
  // apply them to.
  EXPECT_EQ(keyAt(layer, 1)->cropLeft, -1);   // but a colour area has nothing to crop
  EXPECT_EQ(c.backgroundType, kBackgroundColour);
  EXPECT_EQ(c.backgroundColour, green);
  // With the image gone, fit, tile scale and pan go back to their defaults, since the values saved
  // for it mean nothing for a plain colour.
  EXPECT_EQ(c.backgroundFit, 1);
  EXPECT_EQ(c.tileScale, 0u);
  EXPECT_EQ(c.panX, -1);
  EXPECT_EQ(c.backgroundImageChosen, 0);

  // The host's own video only exists for a storyboard effect: only the type changes.
  newProject(720, 576, 100);
  c.backgroundType = kBackgroundHostVideo;
  c.backgroundFit = 2;
  colourLayer(0, 99, {0, 99}, {1, 2});
  answerFile("video");
  ASSERT_EQ(saveCompositionArchive(&testState), 0);
  answerFile("video");
  loadCompositionArchive(&testState, kLoadAdd);
  EXPECT_EQ(c.backgroundType, kBackgroundColour);
  EXPECT_EQ(c.backgroundColour, green);
  // Unlike the lost image above, the fit is not reset.
  EXPECT_EQ(c.backgroundFit, 2);
}

TEST_F(Archives, ASourceThatCannotBeOpenedStopsTheLoad) {
  // The file has to exist: a missing one would turn into a green colour area, as in
  // LostSourcesBecomeGreen, and the load would go on.
  writeHomeFile("/imagepool/spin.gif", "not an animation");
  Layer* anim = addLayer(kSourceColour, 2);
  answerFile("anim");
  ASSERT_EQ(saveMoveArchive(&testState, anim), 0);
  // The same record as an animation layer: the file exists but cannot be opened.
  std::string bytes = readFile(move("anim"));
  // The source type is the first word after the version. Setting its lowest byte is enough, as the
  // others are zero.
  bytes[4] = kSourceAnim;
  const TxName name = mediaName("/imagepool/spin.gif");
  // Offset 128: version, source type, one more word, the first media name and its chosen flag come
  // before the second name, which is replaced in place with the same 112 bytes.
  bytes.replace(4 + 4 + 4 + 112 + 4, 112, reinterpret_cast<const char*>(name.bytes), 112);
  writeHomeFile("/programs/montavo3/archives/move/anim.mom", bytes);
  const std::string before = fingerprint();
  answerFile("anim");
  loadMoveArchive(&testState, nullptr, 0);
  EXPECT_EQ(fingerprint(), before);
}

TEST_F(Archives, CancelledRequestsChangeNothing) {
  colourLayer(0, 99, {0, 99}, {1, 2});
  answerFile("kept");
  ASSERT_EQ(saveCompositionArchive(&testState), 0);
  answerFile("kept");
  ASSERT_EQ(saveMoveArchive(&testState, layerAt(1)), 0);
  const std::string before = fingerprint();
  for (bool scripted : {true, false}) {  // a cancel, and no answer at all
    SCOPED_TRACE(scripted);
    auto cancel = [&] {
      // A queued answer serves one request, so this is called again before every one. With nothing
      // queued, the requester must count as cancelled too.
      if (scripted) guiQueueAnswer("cancel");
    };
    cancel();
    // Cancelling is no failure: it returns 0, where a refused name or a failed save returns -1.
    EXPECT_EQ(saveCompositionArchive(&testState), 0);
    cancel();
    EXPECT_EQ(saveMoveArchive(&testState, layerAt(1)), 0);
    cancel();
    loadCompositionArchive(&testState, kLoadReplace);
    cancel();
    loadMoveArchive(&testState, layerAt(1), 1);
    cancel();
    EXPECT_EQ(deleteCompositionArchive(&testState), 0);
    cancel();
    EXPECT_EQ(deleteMoveArchive(&testState), 0);
    EXPECT_EQ(fingerprint(), before);
    EXPECT_TRUE(fs::exists(comp("kept")));
    EXPECT_TRUE(fs::exists(move("kept")));
  }
  // Still one entry in the folder, so no cancelled save left a file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(home + "/programs/montavo3/archives/comp"), {}), 1);
}

TEST_F(Archives, DeleteRemovesTheChosenArchiveOnly) {
  colourLayer(0, 99, {0, 99}, {1, 2});
  // Both kinds use the same two names, so deleting in the wrong folder would remove a file that is
  // expected to stay.
  for (const char* name : {"a", "b"}) {
    answerFile(name);
    ASSERT_EQ(saveCompositionArchive(&testState), 0);
    answerFile(name);
    ASSERT_EQ(saveMoveArchive(&testState, layerAt(1)), 0);
  }
  answerFile("a");
  EXPECT_EQ(deleteCompositionArchive(&testState), 0);
  answerFile("b");
  EXPECT_EQ(deleteMoveArchive(&testState), 0);
  EXPECT_FALSE(fs::exists(comp("a")));
  EXPECT_TRUE(fs::exists(comp("b")));
  EXPECT_TRUE(fs::exists(move("a")));
  EXPECT_FALSE(fs::exists(move("b")));
}

// Names the requester hands back but that cannot be archives of the folder: each one
// is refused with a logged error and the message, and nothing is touched.
TEST_F(Archives, RefusedNamesTouchNothingAndShowTheMessage) {
  colourLayer(0, 99, {0, 99}, {1, 2});
  const std::string folder = home + "/programs/montavo3/archives/comp/";
  // The length of 3 keeps the NUL and the byte after it in the last name.
  const std::string names[] = {"a\\b", "a..b", std::string("a\0x", 3)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const int32_t errors = hostSession().errorsLogged;
    answerFile(name);
    // The answers are taken in order: first the file name, then the confirmation of the message.
    // An empty queue afterwards shows that both appeared.
    guiQueueAnswer("ok");  // for the message
    EXPECT_EQ(saveCompositionArchive(&testState), -1);
    EXPECT_GT(hostSession().errorsLogged, errors);
    EXPECT_TRUE(guiState().answers.empty()) << "no message was shown";
    // Empty means that no partly written file was left either.
    EXPECT_TRUE(fs::is_empty(folder));
  }
  // A good archive under such a name in the folder cannot be loaded or removed.
  answerFile("good");
  ASSERT_EQ(saveCompositionArchive(&testState), 0);
  // Now a file of exactly this name exists, so the refusals below come from the name and not from
  // a missing file.
  fs::rename(comp("good"), folder + "a..b.moc");
  const std::string before = fingerprint();
  answerFile("a..b");
  guiQueueAnswer("ok");
  loadCompositionArchive(&testState, kLoadReplace);
  // The load returns nothing, so the unchanged fingerprint is what shows that it was refused.
  EXPECT_EQ(fingerprint(), before);
  answerFile("a..b");
  guiQueueAnswer("ok");
  EXPECT_EQ(deleteCompositionArchive(&testState), -1);
  EXPECT_TRUE(fs::exists(folder + "a..b.moc"));
}

TEST_F(Archives, AFailedSaveLeavesThePreviousArchive) {
  colourLayer(0, 99, {0, 99}, {1, 2});
  answerFile("kept");
  ASSERT_EQ(saveCompositionArchive(&testState), 0);
  // The bytes are kept for comparison, as a file that merely exists could still have been cut
  // short or rewritten.
  const std::string previous = readFile(comp("kept"));

  // A still image that cannot be opened any more cannot have its crops measured.
  writeStill("/imagepool/soon.png", "16x16");
  Layer* still = addLayer(kSourceStill, 1);
  still->imageName = mediaName("/imagepool/soon.png");
  // The image exists while the layer is set up and is gone when the save wants its size.
  fs::remove(home + "/imagepool/soon.png");
  for (bool composition : {true, false}) {
    SCOPED_TRACE(composition);
    // The composition save goes to the name already in use. It meets the sound colour area first
    // and fails on the still after it, so the old file must not be touched before the whole
    // archive is ready.
    answerFile("kept");
    guiQueueAnswer("ok");  // for the message
    const int32_t result =
        composition ? saveCompositionArchive(&testState) : saveMoveArchive(&testState, still);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(guiState().answers.empty()) << "no message was shown";
  }
  EXPECT_EQ(readFile(comp("kept")), previous);
  // No move of this name was saved before, so the failed save must not leave one.
  EXPECT_FALSE(fs::exists(move("kept")));
  // One entry: the previous archive, with no unfinished file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(home + "/programs/montavo3/archives/comp"), {}), 1);
}

}  // namespace
