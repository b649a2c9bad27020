// The composition format library on compositions of the caller's own: the effect's
// facts from an action record, and the settings file written from one composition and
// read into another, with the operator's composition left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "composition_format.h"
#include "core/session.h"
#include "montavo3.h"
#include "support/test_home.h"

namespace {

struct FactsCase {
  const char* name;
  int32_t sceneField;  // 0: the effect sits on the storyboard
  uint32_t lengthFields;
  int32_t handle;
  int32_t result;
  const char* settingsPath;  // below KVHOME
  uint32_t effectFrames;
};

// A Composition with an empty layer list, as every caller of the library holds one.
Composition emptyComposition() {
  Composition c{};
  lstInit(&c.layers);
  return c;
}

TEST(FormatEffectFacts, FromTheActionRecordAndTheProjectFormat) {
  const FactsCase cases[] = {
      {"scene", 1, 200, 5, 0, "/programs/montavo3/prefs/00002002_gl.mo3", 100},
      {"odd field count", 1, 201, 5, 0, "/programs/montavo3/prefs/00002002_gl.mo3", 100},
      {"storyboard", 0, 60, 0x1234, 0, "/programs/montavo3/prefs/p0007_fx00001234.mo3", 30},
  };
  for (const FactsCase& t : cases) {
    SCOPED_TRACE(t.name);
    freshTestHome();
    HostSession& s = hostSession();
    s.format.width = 1280;
    s.format.height = 720;
    s.format.pixelAspect = 1067;
    s.activeScene = 0x2002;
    s.projectNumber = 7;
    OperatorContext context{};
    context.sceneField = t.sceneField;
    context.lengthFields = t.lengthFields;
    context.operatorHandle = t.handle;
    Composition c = emptyComposition();
    ASSERT_EQ(readEffectFacts(context, &c), t.result);
    EXPECT_STREQ(c.settingsPath, t.settingsPath);
    EXPECT_EQ(c.storyboardUse, t.sceneField == 0 ? 1 : 0);
    EXPECT_EQ(c.operatorHandle, t.handle);
    EXPECT_EQ(c.frameWidth, 1280);
    EXPECT_EQ(c.frameHeight, 720);
    EXPECT_EQ(c.frameAspect, 1067);
    EXPECT_EQ(c.effectFrames, t.effectFrames);
    EXPECT_EQ(settingsFilePath(c), s.kvhome + t.settingsPath);
  }
}

TEST(FormatEffectFacts, NoOperatorHandleIsRefusedAndLogged) {
  freshTestHome();
  OperatorContext context{};
  context.sceneField = 1;
  context.lengthFields = 100;
  Composition c = emptyComposition();
  EXPECT_EQ(readEffectFacts(context, &c), -1);
  EXPECT_EQ(hostSession().errorsLogged, 1);
  EXPECT_EQ(c.settingsPath[0], 0);
}

// Two compositions of one effect: what one writes the other reads back, byte for byte,
// and the operator's own composition sees none of it.
TEST(FormatSettingsFile, OneCompositionWritesWhatAnotherReads) {
  const std::string home = freshTestHome();
  std::filesystem::create_directories(home + "/programs/montavo3/prefs");
  hostSession().activeScene = 0x1001;
  OperatorContext context{};
  context.sceneField = 1;
  context.lengthFields = 2 * 80;
  context.operatorHandle = 1;

  Composition written = emptyComposition();
  ASSERT_EQ(readEffectFacts(context, &written), 0);
  applyDefaultOptions(&written);
  written.backgroundColour = 0x51F05AFF;
  for (int32_t type : {kSourceText, kSourceColour}) {
    Layer* layer = newLayer(written, type, nullptr);
    ASSERT_NE(layer, nullptr);
    for (int k = 0; k < 2; ++k) {
      Keyframe* key = newKeyframe(written, layer);
      ASSERT_NE(key, nullptr);
      key->frame = 40 * k;
      lstAddTail(&layer->keyframes, &key->link);
    }
    lstAddTail(&written.layers, &layer->link);
  }
  written.currentLayer = reinterpret_cast<Layer*>(lstLast(&written.layers));
  written.currentKeyframe = reinterpret_cast<Keyframe*>(lstLast(&written.currentLayer->keyframes));
  ASSERT_EQ(saveSettingsFile(&written), 0);
  const std::string path = settingsFilePath(written);
  const std::string first = readFile(path);
  EXPECT_EQ(written.selectedLayer, 1);
  EXPECT_EQ(written.selectedKey, 1);

  Composition read = emptyComposition();
  ASSERT_EQ(readEffectFacts(context, &read), 0);
  ASSERT_EQ(readSettingsFile(&read), 0);
  ASSERT_EQ(lstCount(&read.layers), 2);
  EXPECT_EQ(read.backgroundColour, 0x51F05AFFu);
  EXPECT_EQ(read.compositionId, written.compositionId);
  ASSERT_NE(read.currentKeyframe, nullptr);
  EXPECT_EQ(read.currentLayer, reinterpret_cast<Layer*>(lstLast(&read.layers)));
  EXPECT_EQ(read.currentFrame, 40);
  ASSERT_EQ(writeSettingsFile(&read, path), 0);
  EXPECT_EQ(readFile(path), first);

  EXPECT_EQ(lstCount(&testState.composition.layers), 0);
  EXPECT_EQ(testState.composition.settingsPath[0], 0);
  EXPECT_EQ(hostSession().errorsLogged, 0);
  freeLayerRecords(&written.layers);
  freeLayerRecords(&read.layers);
}

}  // namespace
