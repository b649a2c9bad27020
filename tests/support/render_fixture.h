// Layers and render state for the render tests: layers standing still at one size and
// place, the render's animation handle table (which resetOperatorState closes), and a
// picture's words.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "composition.h"
#include "host/tx.h"
#include "montavo3.h"
#include "support/composition_fixture.h"
#include "support/test_home.h"

inline Keyframe* firstKey(Layer* layer) { return reinterpret_cast<Keyframe*>(lstFirst(&layer->keyframes)); }

// A layer of the source type with one key: w x h frame pixels centred at (x, y).
inline Layer* standingLayer(int32_t sourceType, int16_t w, int16_t h, int16_t x, int16_t y) {
  Layer* layer = addLayer(sourceType, 1);
  Keyframe* key = firstKey(layer);
  key->width = w, key->height = h, key->x = x, key->y = y;
  return layer;
}

inline Layer* colourLayer(uint32_t colour, int16_t w, int16_t h, int16_t x, int16_t y) {
  Layer* layer = standingLayer(kSourceColour, w, h, x, y);
  layer->fillColour = colour;
  return layer;
}

// The table of animation handles a render keeps, empty, one entry per layer position.
inline void openAnimHandles(int32_t count) {
  testState.render.animHandles = static_cast<TxAnim**>(std::calloc(count, sizeof(TxAnim*)));
  testState.render.animHandleCount = count;
}

inline std::vector<uint32_t> wordsOf(const Image* picture) {
  const auto* words = static_cast<const uint32_t*>(picture->data);
  return {words, words + picture->width * picture->height};
}
