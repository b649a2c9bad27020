// The sound of a render: the background scene's sound over the effect's frames.
//
// The sound of effect frame t is a function of t alone, so that any range of frames,
// and ranges rendered apart and joined, carry the same samples: frame t holds samples
// S(t) .. S(t + 1) - 1 of the effect's sound, S(t) = t x rate / fps rounded down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encode/video_writer.h"
#include "media/audio.h"

// Whose sound: the background scene (the active scene's clip, or the storyboard's
// video when the effect lies on it), none, or one scene's.
struct SoundChoice {
  enum Kind { kBackground, kNone, kScene } kind = kBackground;
  uint32_t scene = 0;
};

// "none", a scene id, or empty for the background; false for anything else.
bool parseSoundChoice(const std::string& text, SoundChoice* choice);

struct RenderSound;

// The sound of the loaded project's effect at fps frames a second. Null when there
// is none to carry (chosen so, or no source with sound); `notes` gets one line for
// each source that has none. A scene id the project does not have is an error.
RenderSound* openRenderSound(const SoundChoice& choice, int32_t fps, std::vector<std::string>* notes,
                             std::string* error);
AudioFormat renderSoundFormat(const RenderSound* sound);
// Effect frame t's samples, interleaved; false when a source cannot be decoded.
bool renderSoundOfFrame(RenderSound* sound, int32_t frame, std::vector<float>* samples, std::string* error);
void closeRenderSound(RenderSound* sound);

// The sound an output at this path carries, or null: one line on stderr for each
// source without sound, or only one, when there is sound, for an output kind that
// carries none. `error` is set for a scene the project does not have.
RenderSound* openOutputSound(const std::string& output, const SoundChoice& choice, std::string* error);
// The sound of effect frame f after its picture; nothing without sound.
bool writeFrameSound(VideoWriter* writer, RenderSound* sound, int32_t f, std::string* error);
