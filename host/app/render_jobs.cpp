#include "render_jobs.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/op.h"
#include "module.h"

namespace fs = std::filesystem;

namespace {

// Blocks stay under this many bytes of raw words, so that the blocks waiting to be
// written take bounded room in the temporary folder.
constexpr int64_t kBlockBytes = int64_t{256} << 20;

struct Block {
  int32_t first, last;
  pid_t pid = 0;
  bool ended = false;
  int exitCode = -1;  // 0 done, 130 or 143 stopped by SIGINT or SIGTERM, anything else failed
  std::string file() const { return std::to_string(first) + ".yuva"; }
};

struct Pool {
  const JobsRender& job;
  // Encoded outputs: the workers write each frame in the encoder's planes, so that
  // converting them is spread over the workers too and the parent only encodes.
  bool planes;
  int64_t frameBytes;  // of a frame in the block files
  fs::path dir;
  std::vector<Block> blocks;
  size_t started = 0, written = 0;
  int running = 0;
  bool stopping = false;  // interrupted or failed: no more blocks are started
};

std::vector<Block> splitRange(int32_t from, int32_t last, int32_t jobs, int64_t frameBytes) {
  const int64_t total = int64_t{last} - from + 1;
  const int64_t most = std::max<int64_t>(1, kBlockBytes / frameBytes);
  // Two blocks a worker: the parent writes a block once its worker has ended, so
  // smaller blocks keep the writing and the progress going while the workers run, but
  // each worker's start (its libraries, opening the sources) costs a few frames' time:
  // four blocks a worker made 100 frames on 15 cores a fifth slower.
  const int64_t size = std::clamp<int64_t>((total + 2 * jobs - 1) / (2 * jobs), 1, most);
  std::vector<Block> blocks;
  for (int64_t f = from; f <= last; f += size)
    blocks.push_back({static_cast<int32_t>(f), static_cast<int32_t>(std::min<int64_t>(last, f + size - 1))});
  return blocks;
}

// The worker's command line: this mo3, rendering the block as the whole render has it.
std::vector<std::string> workerArguments(const Pool& p, const Block& b) {
  const RenderOptions& o = *p.job.options;
  std::vector<std::string> args = {"mo3", "--module", o.module.empty() ? defaultModulePath() : o.module,
                                   "render", o.project, "--from", std::to_string(b.first), "--to",
                                   std::to_string(b.last), "--origin", std::to_string(o.origin), "--jobs",
                                   "1", "--audio", "none", "-o", (p.dir / b.file()).string()};
  if (o.preview) args.push_back("--preview");
  if (p.planes) args.insert(args.end(), {"--planes-of", o.output});
  return args;
}

bool startWorker(Pool* p, Block* b, std::string* error) {
  const std::vector<std::string> args = workerArguments(*p, *b);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string log = (p->dir / (b->file() + ".log")).string();
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    *error = std::string("cannot start a worker: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    // Its own process group: Ctrl-C reaches the parent, which passes it on once.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(1);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  b->pid = pid;
  ++p->running;
  return true;
}

// Notes the workers that have ended, without waiting.
void reap(Pool* p) {
  int status;
  for (pid_t pid; p->running > 0 && (pid = waitpid(-1, &status, WNOHANG)) > 0;) {
    for (Block& b : p->blocks) {
      if (b.pid != pid || b.ended) continue;
      b.ended = true;
      b.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      --p->running;
    }
  }
}

void signalRunning(const Pool& p, int signal) {
  for (const Block& b : p.blocks)
    if (b.pid > 0 && !b.ended) kill(b.pid, signal);
}

// Reaps, passes Ctrl-C on once, and starts blocks while there are free workers and
// the blocks waiting to be written are fewer than twice the workers.
bool tend(Pool* p, std::string* error) {
  reap(p);
  if (*p->job.interrupted && !p->stopping) {
    p->stopping = true;
    signalRunning(*p, static_cast<int>(*p->job.interrupted));  // SIGINT or SIGTERM
  }
  const size_t window = 2 * static_cast<size_t>(p->job.options->jobs);
  while (!p->stopping && p->running < p->job.options->jobs && p->started < p->blocks.size() &&
         p->started - p->written < window) {
    if (!startWorker(p, &p->blocks[p->started], error)) return false;
    ++p->started;
  }
  return true;
}

// What a failed worker said: its last line, without the "mo3: " it starts with and
// without what it says of its own output, which the parent discards.
std::string workerReason(const Pool& p, const Block& b) {
  std::ifstream in(p.dir / (b.file() + ".log"));
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  if (last.rfind("mo3: ", 0) == 0) last.erase(0, 5);
  if (const size_t tail = last.find("; nothing written"); tail != std::string::npos) last.erase(tail);
  return last;
}

// Writes the frames of a block that has ended; false when the render stops here
// (an interrupted block writes the whole frames it holds first).
bool writeBlock(Pool* p, const Block& b, RenderOutcome* outcome, std::string* error) {
  const JobsRender& job = p->job;
  const bool stopped = b.exitCode == 128 + SIGINT || b.exitCode == 128 + SIGTERM;
  if (b.exitCode != 0 && !stopped) {
    const std::string said = workerReason(*p, b);
    const std::string worker = "the worker for frames " + std::to_string(b.first) + " to " + std::to_string(b.last);
    *error = said.empty() ? worker + " failed (exit " + std::to_string(b.exitCode) + ")" : said + " (" + worker + ")";
    *outcome = RenderOutcome::kFailed;
    return false;
  }
  std::FILE* in = std::fopen((p->dir / b.file()).c_str(), "rb");
  // The frame's words, or its size and aspect alongside the planes.
  Image* frame = opAllocImage(job.width, job.height, kImageYUVA, 0);
  std::vector<uint8_t> planes(p->planes ? static_cast<size_t>(p->frameBytes) : 0);
  const size_t rowBytes = static_cast<size_t>(job.width) * 4;
  int32_t f = b.first;
  for (; in && frame && f <= b.last; ++f) {
    bool whole = true;
    if (p->planes)
      whole = std::fread(planes.data(), 1, planes.size(), in) == planes.size();
    for (int y = 0; whole && !p->planes && y < job.height; ++y)
      whole = std::fread(static_cast<uint8_t*>(frame->data) + static_cast<ptrdiff_t>(y) * frame->lineStride, 1,
                         rowBytes, in) == rowBytes;
    if (!whole) break;
    const bool written = p->planes ? writeVideoPlanes(job.writer, frame, planes.data(), error)
                                   : writeVideoFrame(job.writer, frame, error);
    if (!written || !writeFrameSound(job.writer, job.sound, f, error)) {
      *outcome = RenderOutcome::kFailed;
      break;
    }
    advanceProgress(job.progress);
    if (!tend(p, error)) *outcome = RenderOutcome::kFailed;
  }
  opFreeImage(frame);
  if (in) std::fclose(in);
  if (*outcome == RenderOutcome::kFailed) return false;
  if (f <= b.last) {
    if (b.exitCode == 0) {
      *error = "the worker for frames " + std::to_string(b.first) + " to " + std::to_string(b.last) +
               " left " + std::to_string(f - b.first) + " of them";
      *outcome = RenderOutcome::kFailed;
    } else {
      *outcome = RenderOutcome::kInterrupted;
    }
    return false;
  }
  return true;
}

void nap() {
  const timespec wait{0, 2'000'000};
  nanosleep(&wait, nullptr);
}

}  // namespace

RenderOutcome renderWithJobs(const JobsRender& job, std::string* error) {
  const RenderOptions& o = *job.options;
  VideoFileKind kind = VideoFileKind::kRawYuva;
  std::string ignored;  // the output's name was checked when its writer opened
  videoFileKind(o.output, &kind, &ignored);
  const bool planes = kind != VideoFileKind::kRawYuva;
  const int64_t frameBytes = videoPlanesBytes(kind, job.width, job.height);
  Pool p{job, planes, frameBytes, {}, splitRange(o.from, o.to, o.jobs, frameBytes)};
  std::string pattern = (fs::temp_directory_path() / "mo3-jobs-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    *error = "cannot make a temporary folder in " + fs::temp_directory_path().string() + ": " + std::strerror(errno);
    return RenderOutcome::kFailed;
  }
  p.dir = pattern;
  RenderOutcome outcome = RenderOutcome::kDone;
  bool going = tend(&p, error);
  if (!going) outcome = RenderOutcome::kFailed;
  while (going && p.written < p.blocks.size()) {
    Block& next = p.blocks[p.written];
    if (p.written >= p.started) {  // stopped before this block began
      outcome = RenderOutcome::kInterrupted;
      break;
    }
    if (!next.ended) {
      nap();
      going = tend(&p, error);
      if (!going) outcome = RenderOutcome::kFailed;
      continue;
    }
    going = writeBlock(&p, next, &outcome, error);
    std::error_code ec;
    fs::remove(p.dir / next.file(), ec);
    ++p.written;
    if (going && !tend(&p, error)) {
      going = false;
      outcome = RenderOutcome::kFailed;
    }
  }
  if (outcome == RenderOutcome::kDone && *job.interrupted) outcome = RenderOutcome::kInterrupted;
  if (outcome == RenderOutcome::kFailed) signalRunning(p, SIGTERM);
  for (; p.running > 0; nap()) reap(&p);
  std::error_code ec;
  fs::remove_all(p.dir, ec);
  return outcome;
}

int32_t availableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}
