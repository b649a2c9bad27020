// The sound of a video file: interleaved float samples encoded as AAC (for .mp4) or
// FLAC (for .mkv, lossless for 16-bit sound) into a stream of the file's muxer.
#pragma once

#include <string>
#include <vector>

#include "encode/video_writer.h"
#include "media/audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct AudioEncoder {
  AVCodecContext* encoder = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  std::vector<float> pending;  // interleaved samples not yet a whole encoder frame
  int64_t nextPts = 0;         // in samples
};

// Adds the sound's stream to the muxer; to be called before the header is written.
bool openAudioEncoder(AudioEncoder* audio, AVFormatContext* muxer, VideoFileKind kind, AudioFormat format,
                      std::string* error);
// Encodes `count` samples (per channel) and hands the packets to the muxer.
bool writeAudioSamples(AudioEncoder* audio, AVFormatContext* muxer, const float* samples, int64_t count,
                       std::string* error);
// Encodes what is pending and flushes the encoder; before the trailer.
bool finishAudioEncoder(AudioEncoder* audio, AVFormatContext* muxer, std::string* error);
void closeAudioEncoder(AudioEncoder* audio);
