// Frames of the project's clips (video files and patterns) at the size the reader
// asks for, as YUVA words, with the last few kept so that the two fields of one
// frame cost one decode and one conversion. Files are indexed on first use and
// opened again when they change on disk.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "media/view.h"

// What mediaClipLength gives for a pattern, which has no end.
constexpr int32_t kClipEndless = std::numeric_limits<int32_t>::max();

// Frames of the source: a file's frame count, kClipEndless for a pattern, 0 when it
// cannot be read (one warning names it).
int32_t mediaClipLength(const std::string& source);
// Frame `frame` of the source at width x height, packed rows of YUVA words, valid
// until the next call; null when it cannot be had.
const uint32_t* mediaClipFrame(const std::string& source, int32_t frame, int32_t width,
                               int32_t height);
// Field `parity` (0 or 1) of frame `frame` of the source, the frame at the field's
// width and twice its height, into the field: the frame's rows parity, parity + 2, ...
// Patterns whose fields are cheap to make, and YUV files at that size, are made
// straight into it; other frames are copied from the cache above. False when the
// frame cannot be had.
bool mediaClipField(const std::string& source, int32_t frame, int32_t parity, const PixelView& field);
