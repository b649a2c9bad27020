// The outputs that go through FFmpeg's muxers and encoders: H.264 in MP4, FFV1 in
// Matroska, PNG sequences.
#pragma once

#include <string>

#include "encode/audio_encoder.h"
#include "encode/frame_convert.h"
#include "encode/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct AvOutput {
  VideoFileKind kind = VideoFileKind::kMp4;
  VideoWriterSettings settings;
  AVFormatContext* muxer = nullptr;
  AVCodecContext* encoder = nullptr;  // set up by the first frame, which gives the size
  AVStream* stream = nullptr;
  AVPacket* packet = nullptr;
  FrameConverter converter;
  AudioEncoder audio;  // set up with the encoder when the settings ask for sound
  int64_t nextPts = 0;
  bool started = false;  // the header is written
};

// Opens the muxer and its file (or checks a sequence's first file can be made).
bool openAvOutput(AvOutput* out, VideoFileKind kind, const VideoWriterSettings& settings,
                  std::string* error);
bool writeAvFrame(AvOutput* out, const FrameRows& frame, std::string* error);
// A frame already converted to the encoder's pixels and packed (see
// convertFramePacked); `shape` is a picture of its size and pixel aspect.
bool writeAvPlanes(AvOutput* out, const Image* shape, const uint8_t* planes, std::string* error);
// A converter to the pixels the encoder of an output kind takes, fields apart where
// that kind codes interlaced frames as fields: what writeAvFrame converts with.
bool openEncoderConverter(FrameConverter* converter, VideoFileKind kind, int width, int height, bool interlaced);
// The bytes of one frame in those pixels, packed.
int64_t encoderFrameBytes(VideoFileKind kind, int width, int height);
// Samples of the sound, once the first frame is written; nothing without sound.
bool writeAvSound(AvOutput* out, const float* samples, int64_t count, std::string* error);
// Flushes the encoder and writes the trailer when a frame was written; frees all.
bool closeAvOutput(AvOutput* out, std::string* error);
