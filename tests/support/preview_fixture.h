// The editor's preview on a headless screen: a 1920 x 1080 frame, the editor's image
// table and overlay metrics, a colour background, and the live-image count checked
// when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/session.h"
#include "geometry/preview_geometry.h"
#include "host/res.h"
#include "host/ug.h"
#include "model/layer_paths.h"
#include "model/layers.h"
#include "montavo3.h"
#include "render/outline.h"
#include "format/settings_codec.h"
#include "settings/settings_file.h"
#include "support/composition_fixture.h"
#include "support/gui_fixture.h"
#include "support/render_fixture.h"
#include "support/test_home.h"

class PreviewTest : public GuiTest {
 protected:
  // The screen is the preview's size: 960 x 540 unless a suite asks for another.
  explicit PreviewTest(int32_t width = 960, int32_t height = 540) {
    screenWidth = width;
    screenHeight = height;
  }

  void SetUp() override {
    GuiTest::SetUp();
    useFrame(1920, 1080, 100);
    Composition& c = testState.composition;
    applyDefaultOptions(&c);
    c.backgroundType = kBackgroundColour;
    c.backgroundColour = kBackground;
    testState.editor.images = resLoadImages("montavo3");
    ASSERT_NE(testState.editor.images, nullptr);
    testState.editor.editorView = 2;
    setOverlayMetrics(&testState.overlay, screenWidth);
    liveAtStart = hostSession().liveImages;
  }

  void TearDown() override {
    resetOperatorState(&testState);
    EXPECT_EQ(hostSession().liveImages, liveAtStart);
    GuiTest::TearDown();
  }

  // Paths for the current geometry, then the layer and its first key made current.
  static void select(Layer* layer, Keyframe* key = nullptr) {
    computePreviewGeometry(&testState);
    rebuildAllPaths(&testState);
    testState.composition.currentLayer = layer;
    testState.composition.currentKeyframe = key ? key : (layer ? firstKey(layer) : nullptr);
  }

  static uint32_t at(const Image* picture, int32_t x, int32_t y) {
    return static_cast<const uint32_t*>(picture->data)[y * picture->width + x];
  }
  // The screen word the preview shows for a YUVA word.
  static uint32_t shown(uint32_t yuva) { return ugYUV2ARGB_ColorBoost(yuva); }
  uint32_t screenAt(int32_t x, int32_t y) const {
    return ugGetVGAScreenAddress()[y * screenWidth + x];
  }

  static uint32_t backdrop() { return ugGetNewGuiColorYUV(kUgGuiColourBackdrop); }

  static inline const uint32_t kBackground = ugRGB2YUV(0x203040FFu);
  static inline const uint32_t kRedWord = ugRGB2YUV(0xFF0000FFu);
  static inline const uint32_t kGreenWord = ugRGB2YUV(0x00FF00FFu);
  static inline const uint32_t kBlueWord = ugRGB2YUV(0x0000FFFFu);
  int64_t liveAtStart = 0;
};
