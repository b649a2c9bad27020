// Adapting every layer's times when the effect's length has changed.
#pragma once

#include <cstdint>

struct OperatorState;

enum LengthMode : int32_t {
  kLengthAtStart = 1,  // frames were added or cut at the start
  kLengthAtEnd = 2,    // at the end
  // any other mode: every time is scaled by new / old
};

// Times for an effect grown from oldFrames to newFrames; sets modified.
void lengthenEffect(OperatorState* state, int32_t oldFrames, int32_t newFrames, int32_t mode);
// Times for an effect shrunk from oldFrames to newFrames; layers wholly in the cut
// part go, layers across the cut are cut with a key on the cut frame. Sets modified.
void shortenEffect(OperatorState* state, int32_t oldFrames, int32_t newFrames, int32_t mode);
