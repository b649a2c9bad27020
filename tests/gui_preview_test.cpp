// Playing the effect in the editor's screen (opPreview): the module's actions in
// order at the preview size, every field handed over shown and freed, the panels
// left alone, and an early stop by a key.
#include <gtest/gtest.h>

#include <vector>

#include "host/gx.h"
#include "host/op.h"
#include "operator.h"
#include "support/gui_fixture.h"

namespace {

// Stands in for the operator module: renders each field in one flat colour and
// remembers what it was asked.
struct PlayLog {
  std::vector<uint16_t> actions;
  std::vector<uint32_t> fields;
  std::vector<uint32_t> flags;
};
PlayLog gLog;

int32_t flatOperator(const OperatorContext* c) {
  gLog.actions.push_back(c->action);
  if (c->action != kActionRenderField) return 0;
  gLog.fields.push_back(c->fieldNumber);
  gLog.flags.push_back(c->flags);
  Image* field = opAllocImage(-1, -1, kImageYUVA, 4);
  if (!field) return -1;
  gxSetImage(field, ugRGB2YUV(c->flags & kFlagFieldParity ? 0x00FF00FF : 0xFF0000FF), 0);
  return opPutField(field);
}

class Preview : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    gLog = PlayLog{};
    HostSession& s = hostSession();
    s.operatorAction = flatOperator;
    s.effect.frames = 6;
    s.previewWidth = 320;
    s.previewHeight = 180;
  }
};

TEST_F(Preview, PlaysEveryFieldAtThePreviewSizeAroundThePanels) {
  UgPanel* panel = ugCreatePanel(screen, 0, 600, 1280, 120, kUgPanelOverlay, kUgPanelOverlay2);
  const uint32_t panelPixel = ugGetVGAScreenAddress()[650 * 1280 + 640];
  const int64_t images = hostSession().liveImages;
  bool sinkCalled = false;
  hostSession().outputSink = [&](Image* image) {
    sinkCalled = true;
    opFreeImage(image);
  };
  ASSERT_EQ(opPreview(0), 0);
  EXPECT_EQ(gLog.actions.front(), kActionBeginRender);
  EXPECT_EQ(gLog.actions.back(), kActionEndRender);
  ASSERT_EQ(gLog.fields.size(), 12u);
  EXPECT_EQ(gLog.fields[2], 2u);  // progressive: field 2f twice, with parity 0 and 1
  EXPECT_EQ(gLog.fields[3], 2u);
  EXPECT_EQ(gLog.flags[2], kFlagPreviewSize);
  EXPECT_EQ(gLog.flags[3], kFlagPreviewSize | kFlagFieldParity);
  EXPECT_EQ(hostSession().previewFramesShown, 6);
  EXPECT_EQ(hostSession().liveImages, images);  // every field freed
  EXPECT_FALSE(sinkCalled);                      // and the caller's sink back in place
  hostSession().outputSink(nullptr);
  EXPECT_TRUE(sinkCalled);

  // The frame fills the screen's height, its lines alternating between the fields.
  const uint32_t* s = ugGetVGAScreenAddress();
  const uint32_t even = s[300 * 1280 + 640], odd = s[304 * 1280 + 640];
  const uint32_t red = ugYUV2ARGB_ColorBoost(ugRGB2YUV(0xFF0000FF));
  const uint32_t green = ugYUV2ARGB_ColorBoost(ugRGB2YUV(0x00FF00FF));
  EXPECT_TRUE((even == red && odd == green) || (even == green && odd == red));
  EXPECT_EQ(s[650 * 1280 + 640], panelPixel);
  ugRemovePanel(panel);
}

TEST_F(Preview, InterlacedFormatsAskForBothFieldsOfAFrame) {
  hostSession().format.interlaced = true;
  ASSERT_EQ(opPreview(0), 0);
  ASSERT_EQ(gLog.fields.size(), 12u);
  EXPECT_EQ(gLog.fields[2], 2u);
  EXPECT_EQ(gLog.fields[3], 3u);
}

TEST_F(Preview, AKeyStopsItEarlyAndAFailedStartStillEnds) {
  GuiInput key;
  key.kind = GuiInputKind::kKeyDown;
  key.key = ' ';
  guiInject(key);
  ASSERT_EQ(opPreview(0), 0);
  EXPECT_EQ(hostSession().previewFramesShown, 1);
  EXPECT_EQ(gLog.actions.back(), kActionEndRender);

  gLog = PlayLog{};
  hostSession().operatorAction = [](const OperatorContext* c) {
    gLog.actions.push_back(c->action);
    return c->action == kActionBeginRender ? -1 : 0;
  };
  EXPECT_EQ(opPreview(0), -1);
  EXPECT_EQ(gLog.actions, (std::vector<uint16_t>{kActionBeginRender, kActionEndRender}));
  hostSession().operatorAction = nullptr;
  EXPECT_EQ(opPreview(0), -1);
}

}  // namespace
