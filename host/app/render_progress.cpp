/*
 * Keeps a frame count against a steady clock and turns both into text on stderr. startProgress
 * comes first, advanceProgress once for each finished frame, endProgress last; the record they
 * pass along holds all the state. Speed is the mean since the start, and the time left follows
 * from it.
 */
#include "render_progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string minutesAndSeconds(double seconds) {
  // Rounded before the split, so 59.6 seconds becomes 1:00 and not 0:60.
  const long s = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

std::string timeLeft(const RenderProgress& p) {
  const double fps = framesPerSecond(p);
  // Before the first frame is done the speed is 0, and dividing by it would give no usable time.
  return fps > 0 ? minutesAndSeconds(static_cast<double>(p.total - p.done) / fps) : "?";
}

void drawBar(const RenderProgress& p) {
  constexpr int kWidth = 30;
  // Whole cells only: 50 of 200 frames fill 7 of the 30.
  const int filled = static_cast<int>(kWidth * p.done / p.total);
  const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '-');
  // \033[K clears what a longer line before left behind.
  std::fprintf(stderr, "\rmo3: [%s] %3d%%  %lld/%lld  %.1f fps  %s left\033[K", bar.c_str(),
               static_cast<int>(100 * p.done / p.total), static_cast<long long>(p.done),
               static_cast<long long>(p.total), framesPerSecond(p), timeLeft(p).c_str());
  std::fflush(stderr);
}

}  // namespace

RenderProgress startProgress(int64_t totalFrames) {
  RenderProgress p;
  // At least 1, because the bar and the tenths divide by it.
  p.total = totalFrames > 0 ? totalFrames : 1;
  p.terminal = isatty(STDERR_FILENO) == 1;
  p.start = p.lastDrawn = Clock::now();
  if (p.terminal) drawBar(p);
  return p;
}

void advanceProgress(RenderProgress* p) {
  ++p->done;
  const Clock::time_point now = Clock::now();
  if (p->terminal) {
    // A few redraws a second are enough to read, and cost nothing.
    if (p->done == p->total || now - p->lastDrawn >= std::chrono::milliseconds(100)) {
      p->lastDrawn = now;
      drawBar(*p);
    }
    return;
  }
  // With 250 frames, frame 24 still gives tenth 0 and prints nothing; frame 25 gives 1 and prints
  // 10%. Short renders skip tenths: 4 frames print 20, 50, 70 and 100%.
  const int64_t tenths = 10 * p->done / p->total;
  if (tenths == p->tenthsShown) return;
  p->tenthsShown = tenths;
  std::fprintf(stderr, "mo3: %lld%% (%lld/%lld frames, %.1f fps, %s left)\n",
               static_cast<long long>(10 * tenths), static_cast<long long>(p->done),
               static_cast<long long>(p->total), framesPerSecond(*p), timeLeft(*p).c_str());
}

void endProgress(const RenderProgress& p) {
  if (p.terminal) std::fputc('\n', stderr);
}

double progressSeconds(const RenderProgress& p) {
  return std::chrono::duration<double>(Clock::now() - p.start).count();
}

double framesPerSecond(const RenderProgress& p) {
  const double seconds = progressSeconds(p);
  return seconds > 0 ? static_cast<double>(p.done) / seconds : 0;
}
