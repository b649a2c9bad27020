// Type-1 pictures into the planar frames an encoder takes.
#pragma once

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "encode/frame_rows.h"

// Converts type-1 pictures of one size into frames of one pixel format. The words
// are unpacked into yuva444p planes (no library reads their byte order); swscale
// then subsamples the chroma or makes RGB. For interlaced frames the chroma of each
// field is subsampled on its own, so that the fields do not bleed into each other.
struct FrameConverter {
  AVFrame* planes = nullptr;     // yuva444p: the words unpacked
  AVFrame* converted = nullptr;  // in the target format; null when that is yuva444p
  SwsContext* scale = nullptr;
  bool interlaced = false;
};

bool openFrameConverter(FrameConverter* converter, int width, int height, AVPixelFormat format,
                        bool interlaced);
// The picture in the target format, owned by the converter and valid until the
// next call; null when a buffer cannot be had.
AVFrame* convertFrame(FrameConverter* converter, const FrameRows& frame);
// The bytes of one frame in the target format with its planes packed, row after row
// and plane after plane.
int64_t packedFrameBytes(const FrameConverter* converter);
// The picture converted and packed into `bytes` (packedFrameBytes of them); false
// when a buffer cannot be had.
bool convertFramePacked(FrameConverter* converter, const FrameRows& frame, uint8_t* bytes);
// A frame in the target format made from packed planes (what convertFramePacked
// wrote), owned by the converter and valid until the next call.
AVFrame* unpackedFrame(FrameConverter* converter, const uint8_t* bytes);
void closeFrameConverter(FrameConverter* converter);
