// Preparing and finishing a render: host facts, the settings file of this use,
// source checks, length adaptation, the render's tables, and that every picture
// and table is released again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "core/session.h"
#include "format/settings_codec.h"
#include "lifecycle/host_facts.h"
#include "lifecycle/lifecycle.h"
#include "model/layers.h"
#include "montavo3.h"
#include "settings/settings_file.h"
#include "support/composition_fixture.h"
#include "support/media_files.h"
#include "support/test_home.h"

namespace {

// Prepares a render from an operator context and the settings file, and runs the source check by
// itself, on the shared testState. The host starts with two scenes, both on the storyboard, and
// tests change those facts to steer which file, background or replacement is chosen. Compositions
// are saved and the state is reset before preparing, so a prepared render shows what was read
// back. TearDown finishes the render even if preparing was refused or the test finished it
// already, then compares the live picture count before the reset can release anything.
class RenderLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    home = freshTestHome();
    HostSession& s = hostSession();
    s.format.width = 720;
    s.format.height = 576;
    s.scenes = {{0x1001, "One", "pattern:bars", 100}, {0x1002, "Two", "pattern:gradient", 100}};
    s.activeScene = 0x1001;
    s.storyboard = {{0x1001}, {0x1002}};
    std::filesystem::create_directories(home + "/programs/montavo3/prefs");
    liveAtStart = s.liveImages;
  }
  void TearDown() override {
    finishRender(&testState);
    EXPECT_EQ(hostSession().liveImages, liveAtStart);
    resetOperatorState(&testState);
  }

  // Takes whole frames and stores two fields for each, so 100 frames become 200 fields. In these
  // tests a sceneField of 1 means use on a scene and 0 use on the storyboard.
  OperatorContext context(uint32_t frames, int32_t sceneField = 1) const {
    OperatorContext c;
    std::memset(&c, 0, sizeof c);
    c.action = kActionBeginRender;
    c.lengthFields = 2 * frames;
    c.operatorHandle = 5;
    c.sceneField = sceneField;
    return c;
  }
  // Saves a composition for a scene use of the given length.
  void saveComposition(uint32_t frames, void (*build)()) {
    // The frame is set before build runs, so the layers it adds get this length. As build is a
    // plain function pointer, a lambda passed here cannot capture and works through testState.
    useFrame(720, 576, frames);
    applyDefaultOptions(&testState.composition);
    build();
    ASSERT_EQ(saveSettings(&testState), 0);
    resetOperatorState(&testState);
  }

  std::string home;
  int64_t liveAtStart = 0;
};

TEST_F(RenderLifecycle, PreparesFromTheSettingsFileAndReleasesEverything) {
  saveComposition(100, [] {
    // This scene exists in the host's list, so the source check has no reason to replace it.
    addLayer(kSourceClip, 2)->sourceClipId = 0x1002;
    Layer* text = addLayer(kSourceText, 2);
    xcscpy(text->captionText, u"Title");
    addLayer(kSourceColour, 1);
  });
  const OperatorContext c = context(100);
  ASSERT_EQ(prepareRender(&testState, &c), 0);
  EXPECT_EQ(testState.composition.frameWidth, 720);
  EXPECT_EQ(testState.composition.frameHeight, 576);
  EXPECT_EQ(testState.composition.effectFrames, 100u);
  EXPECT_EQ(lstCount(&testState.composition.layers), 3);
  EXPECT_EQ(testState.module.hostPreviewWidth, hostSession().previewWidth);
  EXPECT_EQ(testState.module.hostPreviewHeight, hostSession().previewHeight);
  EXPECT_EQ(testState.render.playbackMode, 1);
  ASSERT_NE(testState.render.animHandles, nullptr);
  EXPECT_EQ(testState.render.animHandleCount, 3);
  ASSERT_NE(testState.render.textSizes, nullptr);
  // The table follows the order of the layers: clip, text, colour. Only the text layer in the
  // middle has a size; the others keep 0.
  EXPECT_EQ(testState.render.textSizes[0], 0);
  EXPECT_GT(testState.render.textSizes[1], 0);  // the text layer's size
  EXPECT_EQ(testState.render.textSizes[2], 0);
  ASSERT_NE(testState.render.borderBrush, nullptr);
  EXPECT_EQ(testState.render.borderBrush->type, kImageMask);
  // The brush is the disc: inside 255, the corners 0.
  const auto* brush = static_cast<uint8_t*>(testState.render.borderBrush->data);
  const int w = testState.render.borderBrush->width, h = testState.render.borderBrush->height;
  EXPECT_EQ(brush[(h / 2) * w + w / 2], 255);
  EXPECT_EQ(brush[0], 0);
  for (ListNode* n = lstFirst(&testState.composition.layers); n; n = lstNext(n))
    EXPECT_NE(reinterpret_cast<Layer*>(n)->path, nullptr);

  // Finished here so the released state can be looked at; TearDown finishes a second time, which
  // must do no harm.
  EXPECT_EQ(finishRender(&testState), 0);
  EXPECT_EQ(lstCount(&testState.composition.layers), 0);
  EXPECT_EQ(testState.render.animHandles, nullptr);
  EXPECT_EQ(testState.render.textSizes, nullptr);
  EXPECT_EQ(testState.render.borderBrush, nullptr);
  EXPECT_EQ(hostSession().liveImages, liveAtStart);
}

TEST_F(RenderLifecycle, PreviewSizedRenderHasNoTextSizeTable) {
  // Nothing was saved beforehand, so this also shows that preparing succeeds without a settings
  // file.
  OperatorContext c = context(100);
  c.flags = kFlagPreviewSize | kFlagNoDeinterlace;
  ASSERT_EQ(prepareRender(&testState, &c), 0);
  EXPECT_EQ(testState.render.textSizes, nullptr);
  EXPECT_NE(testState.render.animHandles, nullptr);
  EXPECT_EQ(testState.render.frameNoDeinterlace, 1);
}

TEST_F(RenderLifecycle, AnEffectOfOneFrameIsRefused) {
  for (uint32_t fields : {2u, 3u}) {
    OperatorContext c = context(1);
    // context(1) already gives 2 fields; setting the value directly also reaches the odd length of
    // 3, one and a half frames.
    c.lengthFields = fields;
    EXPECT_EQ(prepareRender(&testState, &c), -1) << fields;
    finishRender(&testState);
  }
}

TEST_F(RenderLifecycle, ChangedLengthAdaptsInProportionWithoutAsking) {
  saveComposition(100, [] { addLayer(kSourceColour, 2); });
  const OperatorContext c = context(200);
  ASSERT_EQ(prepareRender(&testState, &c), 0);
  const auto* layer = reinterpret_cast<Layer*>(lstFirst(&testState.composition.layers));
  EXPECT_EQ(layer->endFrame, 199);  // ended on the last frame, still does
  // The key is scaled plainly to 198, while the layer's end is held to the last frame, 199.
  EXPECT_EQ(reinterpret_cast<Keyframe*>(lstLast(&layer->keyframes))->frame, 198);  // 99 x 2
}

TEST_F(RenderLifecycle, StoryboardUseFollowsTheContextEveryTime) {
  // The same handle as in the context; the host's effect must be this instance for a storyboard
  // use to prepare.
  hostSession().effect.handle = 5;
  hostSession().effect.storyboard = true;
  // A storyboard effect reads the host's per-instance file.
  OperatorContext onStoryboard = context(50, 0);
  ASSERT_EQ(prepareRender(&testState, &onStoryboard), 0);
  EXPECT_EQ(testState.composition.storyboardUse, 1);
  EXPECT_EQ(std::string(testState.composition.settingsPath),
            opGetCustomPrefsName(5, "/programs/montavo3/prefs/", ".mo3", 0));
  // No file was saved for either use, so the background is the default that goes with the kind of
  // use.
  EXPECT_EQ(testState.composition.backgroundType, kBackgroundHostVideo);
  finishRender(&testState);
  // The next render of a scene use reads the scene's file.
  OperatorContext onScene = context(50, 1);
  // The state is not reset in between, so the storyboard use of the last render must not carry
  // over.
  ASSERT_EQ(prepareRender(&testState, &onScene), 0);
  EXPECT_EQ(testState.composition.storyboardUse, 0);
  // The name holds the active scene's id, 0x1001, as eight hex digits.
  EXPECT_STREQ(testState.composition.settingsPath, "/programs/montavo3/prefs/00001001_gl.mo3");
  EXPECT_EQ(testState.composition.backgroundType, kBackgroundClip);
}

TEST_F(RenderLifecycle, AStoryboardEffectThatIsNotOnTheStoryboardFails) {
  hostSession().effect.storyboard = true;
  // The context still carries handle 5, so the host's effect is not the one being rendered.
  hostSession().effect.handle = 9;  // another instance
  const OperatorContext c = context(50, 0);
  EXPECT_EQ(prepareRender(&testState, &c), -1);
}

// Calls checkSources directly on layers built in memory, without preparing a render or going
// through the settings file.
class SourceCheck : public RenderLifecycle {};

TEST_F(SourceCheck, LostSourcesAreReplaced) {
  ASSERT_TRUE(makeMedia(home + "/imagepool/a/still.png", "color=red:s=32x16"));
  ASSERT_TRUE(makeMedia(home + "/imagepool/a/spin.gif", "testsrc=s=32x32:r=5", "-frames:v 3"));
  ASSERT_EQ(chmod((home + "/imagepool/a/spin.gif").c_str(), 0444), 0);
  // The file really exists, so refusing it can only be due to where it lies.
  ASSERT_TRUE(makeMedia(home + "/../outside.gif", "testsrc=s=32x32:r=5", "-frames:v 3"));
  useFrame(720, 576, 100);
  applyDefaultOptions(&testState.composition);
  Layer* still = addLayer(kSourceStill, 2);
  still->imageName = mediaName("/imagepool/a/still.png");
  Layer* gone = addLayer(kSourceStill, 2);
  gone->imageName = mediaName("/imagepool/a/deleted.png");
  auto* crop = reinterpret_cast<Keyframe*>(lstFirst(&gone->keyframes));
  // A crop belongs to the lost picture; a set value makes it visible that it goes back to -1.
  crop->cropLeft = 2;
  Layer* readOnlyAnim = addLayer(kSourceAnim, 1);
  readOnlyAnim->animName = mediaName("/imagepool/a/spin.gif");
  Layer* climbing = addLayer(kSourceAnim, 1);
  // Climbs out, back in by the home folder's own name and out again. With a home of /t/h the path
  // is /t/h/../h/../outside.gif, which is the file made above at /t/outside.gif.
  climbing->animName = mediaName("/../" + std::filesystem::path(home).filename().string() + "/../outside.gif");
  Layer* clip = addLayer(kSourceClip, 1);
  clip->sourceClipId = 0x7777;
  Layer* looks = addLayer(kSourceColour, 1);
  looks->borderOn = 1;
  looks->borderType = 1;
  looks->borderImageName = mediaName("/imagepool/a/no-border.png");
  looks->maskOn = 1;
  looks->maskName = mediaName("/imagepool/a/no-mask.png");
  // Cleared so that the 1 found afterwards is the work of checkSources and not of building the
  // layers.
  testState.composition.modified = 0;

  // -1 reports that something was replaced; it does not stop the check, and all the layers below
  // are dealt with in this one call.
  EXPECT_EQ(checkSources(&testState), -1);
  EXPECT_EQ(testState.composition.modified, 1);
  EXPECT_EQ(still->sourceType, kSourceStill);
  EXPECT_EQ(gone->sourceType, kSourceColour);
  EXPECT_EQ(gone->imageChosen, 0);
  EXPECT_EQ(crop->cropLeft, -1);
  EXPECT_EQ(crop->keepAspect, 0);
  EXPECT_EQ(readOnlyAnim->sourceType, kSourceAnim);  // read-only is still there
  EXPECT_EQ(climbing->sourceType, kSourceColour);    // outside the home folder
  EXPECT_EQ(clip->sourceClipId, 0x1001);             // the first scene
  EXPECT_EQ(clip->sourceType, kSourceClip);
  // Without its image the border stays on but changes from an image to a plain colour, whereas the
  // mask is switched off.
  EXPECT_EQ(looks->borderType, 2);
  EXPECT_EQ(looks->maskOn, 0);
  EXPECT_EQ(looks->maskChosen, 0);

  // A second run must accept the replacements made by the first and leave the composition
  // unmodified.
  testState.composition.modified = 0;
  EXPECT_EQ(checkSources(&testState), 0);  // nothing left to replace
  EXPECT_EQ(testState.composition.modified, 0);
}

TEST_F(SourceCheck, AVanishedBackgroundSceneFallsBack) {
  useFrame(720, 576, 100);
  applyDefaultOptions(&testState.composition);
  testState.composition.backgroundClipId = 0x4242;
  EXPECT_EQ(checkSources(&testState), -1);
  EXPECT_EQ(testState.composition.backgroundType, kBackgroundClip);
  EXPECT_EQ(testState.composition.backgroundClipId, 0x1001);

  // With no scene left there is nothing to fall back on, so the background becomes a colour, its
  // clip id 0 and its pan unset.
  hostSession().scenes.clear();
  hostSession().storyboard.clear();
  testState.composition.backgroundClipId = 0x4242;
  testState.composition.panX = 30;
  EXPECT_EQ(checkSources(&testState), -1);
  EXPECT_EQ(testState.composition.backgroundType, kBackgroundColour);
  EXPECT_EQ(testState.composition.backgroundClipId, 0);
  EXPECT_EQ(testState.composition.panX, -1);
  Layer* clip = addLayer(kSourceClip, 1);
  // The background is already a colour by now, so this -1 comes from the clip layer alone.
  EXPECT_EQ(checkSources(&testState), -1);
  EXPECT_EQ(clip->sourceType, kSourceColour);
  EXPECT_EQ(clip->sourceClipId, 0);
}

}  // namespace
