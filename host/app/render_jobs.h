// mo3 render --jobs: worker processes render blocks of the range, the parent writes
// their frames in order.
//
// The parent forks `jobs` workers once, with the project and the operator loaded; each
// renders the blocks of frames it is sent, one after another, as the whole render has
// them (its animations led there, animation_lead.h), with no sound, into raw frames in
// a temporary folder: words, or for an encoded output the encoder's planes, so that
// converting is spread over the workers and the parent only encodes. The parent
// writes each block's frames and sound once the block is done and the blocks before it
// are written, and removes the block. Ctrl-C is passed on to the workers (they run in
// their own process group, so that the terminal's signal reaches the parent alone);
// the frames finished before the first gap are written, as a single render leaves
// the frames it finished. Workers end with the parent if it dies.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>

#include "encode/video_writer.h"
#include "render_command.h"
#include "render_progress.h"
#include "render_sound.h"

enum class RenderOutcome { kDone, kInterrupted, kFailed };

struct OperatorModule;

struct JobsRender {
  const RenderOptions* options;  // from, to (the range's last frame), origin, jobs
  const OperatorModule* module;  // loaded: the workers are forked with it
  int32_t width, height;         // of the frames the workers write
  VideoWriter* writer;
  RenderSound* sound;
  RenderProgress* progress;
  const volatile std::sig_atomic_t* interrupted;
};

RenderOutcome renderWithJobs(const JobsRender& job, std::string* error);

// The cores this process may run on (taskset and cgroups' cpusets count), at least 1.
int32_t availableCores();
