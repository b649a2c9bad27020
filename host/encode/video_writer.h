// Writing rendered type-1 frames, and their sound, to a video file, a PNG sequence or
// raw words.
//
// The kind of output follows the path: `.mp4` is H.264 (yuv420p), `.mkv` is FFV1
// (yuva444p, so every byte of every word survives), a name with a `%d` conversion
// and `.png` is a PNG sequence (RGB), `.yuva` is the frames' words as they are, row
// after row and frame after frame. Sound goes into .mp4 as AAC and into .mkv as FLAC;
// the other kinds carry none. YUV outputs are tagged studio-range BT.601,
// which is what type-1 words hold. Calls never throw; failures come back as false
// or null with a one-line reason.
#pragma once

#include <cstdint>
#include <string>

#include "host/op.h"
#include "media/audio.h"

enum class VideoFileKind { kMp4, kMkv, kPngSequence, kRawYuva };

// The kind the path asks for; false with a reason for a name that asks for none.
bool videoFileKind(const std::string& path, VideoFileKind* kind, std::string* error);

struct VideoWriterSettings {
  std::string path;
  int32_t fps = 25;
  bool interlaced = false;  // frames hold two fields, the first field's lines on top
  int32_t firstNumber = 0;  // PNG sequences: the number in the first file's name
  AudioFormat audio;        // the sound's; channels 0 for none
  // .yuva only: each frame as the encoder of this kind takes it, its planes packed
  // (what writeVideoPlanes takes), in place of the words; kRawYuva for the words. The
  // workers of mo3 render --jobs write these, so that their parent only encodes.
  VideoFileKind planesOf = VideoFileKind::kRawYuva;
};

// Whether outputs of this kind carry sound.
bool videoFileCarriesSound(VideoFileKind kind);

struct VideoWriter;

// Opens the output: creates its temporary file (see encode/output_file.h), or checks
// a sequence's folder, so that a path that cannot be written fails before anything
// is rendered. Each picture of a sequence is written under a temporary name too.
VideoWriter* openVideoWriter(const VideoWriterSettings& settings, std::string* error);
// Appends one type-1 frame; the first frame fixes the size of all of them.
bool writeVideoFrame(VideoWriter* writer, const Image* frame, std::string* error);
// Appends the frame two type-1 fields of one size make, the first field's lines on
// top, as writeVideoFrame would the frame woven from them.
bool writeVideoFields(VideoWriter* writer, const Image* firstField, const Image* secondField, std::string* error);
// The bytes of one frame of the size as a .yuva writer with planesOf = kind writes it.
int64_t videoPlanesBytes(VideoFileKind kind, int width, int height);
// Appends one frame written so (planesOf the writer's kind, which is encoded);
// `shape` is a type-1 picture of the frame's size and pixel aspect.
bool writeVideoPlanes(VideoWriter* writer, const Image* shape, const uint8_t* planes, std::string* error);
// Appends `count` interleaved samples (per channel) of the sound, after the first
// frame; ignored by a writer opened without sound.
bool writeVideoSound(VideoWriter* writer, const float* samples, int64_t count, std::string* error);
int64_t videoFramesWritten(const VideoWriter* writer);
// Finishes the output (flushes the encoder, writes the trailer), renames it over the
// final name and frees the writer. A writer that was given no frame, or that fails
// to finish, removes its temporary file and leaves the final name as it was.
bool closeVideoWriter(VideoWriter* writer, std::string* error);
// Frees the writer and removes its temporary file: for a render that failed.
void discardVideoWriter(VideoWriter* writer);
