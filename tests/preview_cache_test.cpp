// What the editor's preview keeps between refreshes: a clip background and clip layers
// shown again read no field and look the same, a change of anything they were made
// from draws them anew, the cache keeps its most recently used pictures and lets go
// of them with the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/session.h"
#include "host/gx.h"
#include "lifecycle/lifecycle.h"
#include "preview/preview.h"
#include "sources/picture_cache.h"
#include "support/preview_fixture.h"

namespace {

constexpr uint32_t kNoise = 0x4001;
constexpr uint32_t kChecker = 0x4002;

// The checker clip is the background and the noise clip the selected layer, so one view needs two
// clip pictures. The cache counts in the tests below rest on that: two pictures for each new
// frame, and four after both views of the same frame.
class PreviewCache : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    hostSession().scenes = {{kNoise, "Noise", "pattern:noise", 10},
                            {kChecker, "Checker", "pattern:checker", 10}};
    Composition& c = testState.composition;
    c.backgroundType = kBackgroundClip;
    c.backgroundClipId = static_cast<int32_t>(kChecker);
    clip = standingLayer(kSourceClip, 640, 360, 700, 500);
    clip->sourceClipId = static_cast<int32_t>(kNoise);
    Keyframe* key = firstKey(clip);
    key->cropLeft = 100, key->cropTop = 50, key->cropRight = 1500, key->cropBottom = 900;
    select(clip);
    c.currentFrame = 3;
  }

  // The current view's picture as the preview shows it.
  static std::vector<uint32_t> view() {
    Image* picture = testState.editor.editorView == kPathView
                         ? composePathPreview(&testState, 0, 0)
                         : composeTimePreview(&testState, testState.composition.currentFrame, 0);
    // An ASSERT cannot be used in a function that returns a value, so a missing picture is
    // recorded as a failure here and an empty vector goes back to the caller.
    EXPECT_NE(picture, nullptr);
    if (!picture) return {};
    std::vector<uint32_t> words = wordsOf(picture);
    opFreeImage(picture);
    return words;
  }
  static int32_t cachedPictures() {
    int32_t count = 0;
    for (const CachedPicture& slot : testState.editor.pictures.slots) count += slot.picture ? 1 : 0;
    return count;
  }

  Layer* clip = nullptr;
};

// The host's fieldsRead counter shows where the pictures came from. It must rise on the first
// showing of each view and stand still on the second, while the words stay equal.
TEST_F(PreviewCache, AViewShownAgainReadsNoFieldAndLooksTheSame) {
  for (int32_t v : {kTimeView, kPathView}) {
    testState.editor.editorView = v;
    const int64_t before = hostSession().fieldsRead;
    const std::vector<uint32_t> first = view();
    const int64_t read = hostSession().fieldsRead;
    EXPECT_GT(read, before) << "view " << v;  // the background's frame and the layer's
    EXPECT_TRUE(view() == first) << "view " << v;
    EXPECT_EQ(hostSession().fieldsRead, read) << "view " << v;
  }
  // Two clips in each of two views. The path view had to read fields of its own, and its pictures
  // stand beside those of the time view without replacing them.
  EXPECT_EQ(cachedPictures(), 4);
}

// Each change is shown twice, first with whatever the cache still holds and then after it was
// emptied. A stale picture would make the two differ, and the comparison with the view before
// proves that the change can be seen at all. The changes are not undone, so each case starts from
// the sum of those above it.
TEST_F(PreviewCache, AChangeOfWhatAPictureWasMadeFromDrawsItAnew) {
  Image* frozen = opAllocImage(200, 100, kImageYUVA, 0);
  gxSetImage(frozen, kGreenWord, 0);
  struct Case {
    const char* what;
    int32_t view;
    std::function<void()> change;
  };
  Keyframe* key = firstKey(clip);
  const Case cases[] = {
      {"frame", kTimeView, [] { testState.composition.currentFrame = 4; }},
      {"layer size", kTimeView, [key] { key->width = 500, key->height = 300; }},
      {"crop", kTimeView, [key] { key->cropLeft = 300; }},
      {"smoothing", kTimeView, [] { testState.render.frameNoDeinterlace = 1; }},
      {"zoom", kTimeView, [] { testState.editor.zoomedOut = 1; }},
      {"path view crop", kPathView, [key] { key->cropTop = 200; }},
      {"path view clip", kPathView, [this] { clip->sourceClipId = static_cast<int32_t>(kChecker); }},
      {"drag picture", kTimeView, [frozen] { testState.editor.dragSourcePicture = frozen; }},
  };
  for (const Case& k : cases) {
    testState.editor.editorView = k.view;
    const std::vector<uint32_t> before = view();
    k.change();
    select(clip);
    const std::vector<uint32_t> warm = view();
    emptyPictureCache(&testState.editor.pictures);
    const std::vector<uint32_t> cold = view();
    EXPECT_TRUE(warm != before) << k.what;
    EXPECT_TRUE(warm == cold) << k.what;
  }
}

// Frame 0 leaves 2 pictures, frame 1 leaves 4, and so on until the slots are full. Live images
// must grow by just the cached count, so a picture that loses its slot has to be freed, as does
// everything else made while composing.
TEST_F(PreviewCache, ScrubbingKeepsTheCacheFullAndTheEditorClosingEmptiesIt) {
  const int64_t live = hostSession().liveImages;
  for (int32_t frame = 0; frame < 12; ++frame) {
    testState.composition.currentFrame = frame;
    view();
    EXPECT_EQ(cachedPictures(), std::min(2 * (frame + 1), kCachedPictureSlots)) << frame;
    EXPECT_EQ(hostSession().liveImages, live + cachedPictures()) << frame;
  }
  closeEditor(&testState);
  EXPECT_EQ(cachedPictures(), 0);
  EXPECT_EQ(hostSession().liveImages, live);
}

// Fields 0 up to the last slot fill the cache in order, which makes field 0 the oldest. Finding it
// counts as a use, so the next picture kept pushes out field 1 instead.
TEST(PictureCacheSlots, TheLeastRecentlyUsedPictureMakesRoom) {
  const int64_t live = hostSession().liveImages;
  PictureCache cache{};
  const auto key = [](int32_t field) {
    CachedPictureKey k{};
    k.kind = kCachedFrame;
    k.clipField = field;
    return k;
  };
  for (int32_t field = 0; field < kCachedPictureSlots; ++field)
    keepCachedPicture(&cache, key(field), opAllocImage(2, 2, kImageYUVA, 0));
  ASSERT_NE(findCachedPicture(&cache, key(0)), nullptr);  // now the most recent
  keepCachedPicture(&cache, key(100), opAllocImage(2, 2, kImageYUVA, 0));
  EXPECT_NE(findCachedPicture(&cache, key(0)), nullptr);
  EXPECT_EQ(findCachedPicture(&cache, key(1)), nullptr);
  EXPECT_NE(findCachedPicture(&cache, key(100)), nullptr);
  // Field 2 is still cached, but its key differs in the smoothed flag alone, and that is enough
  // for a miss.
  CachedPictureKey other = key(2);
  other.smoothed = 1;
  EXPECT_EQ(findCachedPicture(&cache, other), nullptr);
  // One picture more than there are slots was handed over, yet only a full cache of them is alive:
  // the cache owns what it keeps and frees what it drops.
  EXPECT_EQ(hostSession().liveImages, live + kCachedPictureSlots);
  emptyPictureCache(&cache);
  EXPECT_EQ(hostSession().liveImages, live);
}

}  // namespace
