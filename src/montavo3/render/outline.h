// Dashed two-colour outlines of square dots, and the corners of rotated boxes.
// Layer outlines, key boxes and motion paths all draw with these.
#pragma once

#include <cstdint>

#include "host/op.h"

struct OverlayMetrics;

// The metrics for a screen width: lines of 2 to 7 pixels, dashes of 20 dots.
void setOverlayMetrics(OverlayMetrics* overlay, int32_t screenWidth);
// Counter 0, current colour white, other colour the one given.
void resetDash(OverlayMetrics* overlay, uint32_t otherColour);
// A size x size square with its top-left corner at (x - size / 2, y - size / 2),
// clipped to the picture (type 1).
void drawDot(Image* picture, int32_t x, int32_t y, int32_t size, uint32_t colour);
// A dashed line of dots of the given width, both ends included, coloured by and
// advancing the dash state.
void drawDashedLine(OverlayMetrics* overlay, Image* picture, int32_t x0, int32_t y0, int32_t x1,
                    int32_t y1, int32_t width);
// Corners of a width x height box turned by `angle` degrees, relative to its centre
// (x, y of the corners that lie top-left, bottom-left, top-right and bottom-right
// before turning, truncated),
// and its bounding size (a multiple of 4) in place of width and height. An angle of
// 0 changes nothing.
void rotatedBoxCorners(int16_t* width, int16_t* height, double angle, int16_t corners[8]);
