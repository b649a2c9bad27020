/*
 * Both functions change the one composition in testState, so layers from successive addLayer calls
 * stand in its list in call order.
 */
#include "support/composition_fixture.h"

#include "core/session.h"
#include "format/settings_path.h"
#include "model/layers.h"
#include "montavo3.h"
#include "support/test_home.h"

void useFrame(int32_t width, int32_t height, uint32_t effectFrames) {
  Composition& c = testState.composition;
  c.frameWidth = width;
  c.frameHeight = height;
  c.frameAspect = 1000;
  c.effectFrames = effectFrames;
  c.storedEffectFrames = effectFrames;
  hostSession().activeScene = 0x1001;
  chooseSettingsPath(&c);
}

Layer* addLayer(int32_t sourceType, int keys) {
  Layer* layer = newLayer(testState.composition, sourceType, u"Clip");
  for (int i = 0; i < keys; ++i) {
    Keyframe* key = newKeyframe(testState.composition, layer);
    // Multiplying before dividing spreads the keys from 0 to endFrame: 3 keys with endFrame 100
    // get 0, 50, 100. A lone key takes frame 0, avoiding division by zero.
    key->frame = keys > 1 ? layer->endFrame * i / (keys - 1) : 0;
    key->x = static_cast<int16_t>(key->x + 10 * i);
    lstAddTail(&layer->keyframes, &key->link);
  }
  lstAddTail(&testState.composition.layers, &layer->link);
  return layer;
}
