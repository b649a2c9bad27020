// Reading the sound of a media file: its best audio stream decoded and resampled to
// one rate and channel count, as interleaved float samples numbered from the file's
// first video frame, so that sample n lies n / rate seconds after that picture.
#pragma once

#include <cstdint>
#include <string>

struct AudioFormat {
  int32_t rate = 0;      // samples per second
  int32_t channels = 0;  // 0: no sound
};

// The sound of the file as it is stored; channels 0 when it has none or cannot be read.
AudioFormat mediaAudioFormat(const std::string& path);

struct MediaAudio;

// Opens the file's sound for reading at `format`; null when it has none.
MediaAudio* mediaAudioOpen(const std::string& path, AudioFormat format);
// Samples first .. first + count - 1 (counted per channel) into out, interleaved:
// silence before the sound starts and after it ends. Reading on from the last read is
// cheap; reading back decodes again from the start. False when decoding fails.
bool mediaAudioRead(MediaAudio* audio, int64_t first, int32_t count, float* out);
void mediaAudioClose(MediaAudio* audio);
