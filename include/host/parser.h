// Host screen parser.
//
// The host shows one screen at a time (its own editing screens, or an operator's);
// an operator that opens its own editor switches to its screen and back.
#pragma once

#include <cstdint>

// Screen number of the montavo3 editor.
constexpr int32_t kParserOperatorScreen = 0x3780001;

// Writes the current screen and its mode; 0 or -1.
int32_t parserGetCurrentScreen(int32_t* screen, int32_t* mode);
// 0 or -1.
int32_t parserSetCurrentScreen(int32_t screen, int32_t mode);
