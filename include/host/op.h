// Host operator and image services.
//
// Conventions shared by every host header in this folder:
// - Calls never throw; failures are reported by a null picture, -1, or 0 where a
//   handle is expected, and the host logs nothing on the caller's behalf unless said.
// - Pictures are host images handed out by address; whoever holds one frees it
//   exactly once with opFreeImage. The host counts live images (hostLiveImageCount)
//   so tests can prove that every picture was released.
// - Type-1 pixels are 32-bit little-endian words: byte 0 alpha, byte 1 V, byte 2 U,
//   byte 3 Y. Transparent black is 0x10808000. Type 3 is 8 bits per pixel.
// - 16-bit texts are zero-terminated arrays of XChar (see xc.h); paths are 8-bit.
#pragma once

#include <cstdint>

enum ImageType : int32_t {
  kImageYUVA = 1,     // 32-bit YUVA words
  kImageMask = 3,     // 8-bit values, 0 outside and 255 inside
  kImageWord = 8,     // 16-bit values (rotation only)
  kImageWrapper = 98, // caller-owned pixel data, see opAllocImage
};

struct Image {
  void* data;            // first pixel of the first row
  int16_t width;
  int16_t height;
  int32_t type;          // ImageType
  int16_t pixelStride;   // bytes from one pixel to the next
  int16_t lineStride;    // bytes from one row to the next
  uint16_t pixelAspect;  // per mille, 1000 = square
  uint16_t flags;        // flags given to opAllocImage
};

constexpr uint32_t kTransparentBlack = 0x10808000u;

// Allocates a picture whose pixels are not cleared; width and height -1 give the
// host's field size. Type 98 with flags 264 makes a wrapper whose data address the
// caller sets and clears again before freeing it (the wrapper never frees the pixels).
Image* opAllocImage(int32_t width, int32_t height, int32_t type, int32_t flags);
void opFreeImage(Image* image);
Image* opCloneImage(const Image* image, int32_t flags);
// Resamples source into the full size of destination (same type, 1 or 3); 0 or -1.
int32_t opScaleImage(const Image* source, Image* destination, int32_t flags);
// Converts a wrapper of a resource bitmap into a new type-1 picture.
Image* opConvertImage(const Image* source, int32_t type, int32_t flags);
// Rewrites width and height to the picture's size on the target: converted by the
// ratio of pixel aspects and fitted into the target box.
int32_t opCalcDims(int16_t* width, int16_t* height, int32_t sourceAspect, int32_t targetWidth,
                   int32_t targetHeight, int32_t targetAspect, int32_t flags);
// New frame of twice the field height, first field's lines on top.
Image* opMakeFrame(const Image* firstField, const Image* secondField, int32_t a, int32_t b);
int32_t opDeInterlace(Image* frame, int32_t a, int32_t b);
// New field image: the even (parity 0) or odd (parity 1) lines of frame.
Image* opMakeField(const Image* frame, int32_t a, int32_t parity);
// Hands an output field to the host, which takes ownership.
int32_t opPutField(Image* image);
int32_t opChkAbort();
int32_t opPreview(int32_t flags);
// Name of the per-project settings file of one operator instance, relative to
// KVHOME, or null. The returned text stays valid until the next call.
const char* opGetCustomPrefsName(int32_t operatorHandle, const char* directory,
                                 const char* extension, int32_t flags);
