// The preview picture's YUVA words turned into the screen's ARGB words, as the host's
// ugYUV2ARGB_ColorBoost turns one: every preview shown converts a whole picture, so
// the words go eight at a time where the processor can.
#pragma once

#include <cstddef>
#include <cstdint>

// Converts count words in place.
void toScreenColours(uint32_t* words, size_t count);
// The same eight words at a time with AVX2 (called only where cpuFeatures().avx2);
// returns how many words it did from 0 on (fewer than eight are left to the caller).
size_t toScreenColoursAvx2(uint32_t* words, size_t count);
