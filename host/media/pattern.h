// Built-in clip sources, "pattern:NAME": pictures generated at any size, different
// in every frame, so that a project needs no media files. Every pattern carries its
// frame number in a strip along the top: 16 cells from the most significant bit,
// white for 1 and black for 0.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "media/view.h"

enum class PatternKind {
  kNone,      // not a pattern, or an unknown one
  kBars,      // eight colour bars scrolling left 4 pixels a frame
  kGradient,  // luminance rising to the right (scrolling 4 pixels a frame), blue
              // difference rising downwards
  kChecker,   // black and white squares moving one pixel a frame down and right
  kNoise,     // grey noise, new in every frame
};

constexpr const char* kPatternPrefix = "pattern:";
// Length of a pattern scene that gives none.
constexpr int32_t kPatternDefaultFrames = 250;
constexpr int32_t kPatternStripCells = 16;

inline bool isPatternSource(const std::string& source) { return source.rfind(kPatternPrefix, 0) == 0; }
PatternKind patternKind(const std::string& source);

// Rows of the number strip, and the width of one of its cells (0: too narrow for a
// strip).
inline int32_t patternStripRows(int32_t height) { return std::max(2, height / 16); }
inline int32_t patternCellWidth(int32_t width) { return width / kPatternStripCells; }

// Rows y0 .. y1 - 1 of frame `frame` of the pattern at the view's size, as opaque
// YUVA words.
void patternRows(PatternKind kind, int32_t frame, const PixelView& out, int32_t y0, int32_t y1);
// Field `parity` (0 or 1) of frame `frame` at the field's width and twice its height:
// the frame's rows parity, parity + 2, ... in turn.
void patternField(PatternKind kind, int32_t frame, const PixelView& field, int32_t parity);
// Whether a field of the pattern costs no more to make than to copy, its rows made
// from one row: every kind but noise, whose pixels are hashed one by one.
bool patternFieldIsCheap(PatternKind kind);
