// mo3 render: drives a whole render of the project's effect through the operator
// and writes the frames it hands back.
#pragma once

#include <cstdint>
#include <string>

struct RenderOptions {
  std::string project;
  std::string module;  // empty: montavo3.so beside mo3
  std::string output;  // .mp4, .mkv, .yuva, or a PNG pattern with %d
  int32_t from = 0;    // first frame of the effect to render
  int32_t to = -1;     // last frame; -1: the effect's last
  bool preview = false;  // fields at the host's preview size
  std::string audio;     // whose sound: empty for the background scene's, "none", or a scene id
  int32_t jobs = 1;      // processes rendering at once; 1: this one alone
  std::string chunk;     // "K/N": the K-th of N equal parts of the range, from 1
  int32_t origin = -1;   // the frame the render stands in from (animations); -1: from
  std::string planesOf;  // a worker's block: the parent's output, whose encoder's planes the .yuva holds
};

// The K-th of N equal parts of frames from .. last, for text "K/N"; false with a
// reason when the text is not such a pair or the part would hold no frame.
bool chunkRange(const std::string& text, int32_t from, int32_t last, int32_t* first, int32_t* end,
                std::string* error);

// Action 1, action 3 for both fields of every frame in the range, action 2, with the
// sound of those frames in outputs that carry sound; with jobs > 1, in worker
// processes (render_jobs.h), the output the same frame for frame. The exit code: 0
// done; 2 bad
// input, a bad range, an output that is one of the render's inputs or that cannot be
// written (found before anything is rendered); 130 stopped by Ctrl-C (143 by
// SIGTERM) after a whole frame, with the frames done finished as a playable file; 1
// any other failure, which leaves an earlier output untouched.
int runRender(const RenderOptions& options);

struct OperatorModule;
// A block of a worker of mo3 render --jobs, in this process, whose session holds the
// render's project: frames from .. to into the raw output (words, or the planes of
// planesOf's encoder), with no sound, its animations led from the origin; the exit
// code runRender would give.
int renderWorkerBlock(const OperatorModule& module, const RenderOptions& block);
