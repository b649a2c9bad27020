// Progress of a render on stderr: a bar with the speed and the time left on a
// terminal, a line at every tenth otherwise (logs stay readable).
#pragma once

#include <chrono>
#include <cstdint>

struct RenderProgress {
  int64_t total = 0;
  int64_t done = 0;
  bool terminal = false;
  int64_t tenthsShown = 0;  // off a terminal: the last tenth a line was printed for
  std::chrono::steady_clock::time_point start;
  std::chrono::steady_clock::time_point lastDrawn;
};

RenderProgress startProgress(int64_t totalFrames);
// One more frame done.
void advanceProgress(RenderProgress* progress);
// Ends the bar's line, so that the next message starts on its own.
void endProgress(const RenderProgress& progress);
double progressSeconds(const RenderProgress& progress);
double framesPerSecond(const RenderProgress& progress);
