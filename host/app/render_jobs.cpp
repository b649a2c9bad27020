#include "render_jobs.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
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
  bool ended = false;
  int exitCode = -1;  // 0 done, 130 or 143 stopped by SIGINT or SIGTERM, anything else failed
  int signal = 0;     // that ended its worker in it, if one did
  std::string file() const { return std::to_string(first) + ".yuva"; }
};

// A worker: a child forked once, which renders the blocks it is sent one after the
// other. It reads a block's index from `commands` and answers its exit code on
// `results`; it ends when `commands` closes, or after a block that did not succeed.
struct Worker {
  pid_t pid = 0;
  int commands = -1, results = -1;  // the parent's ends
  int block = -1;                   // the block it renders, -1 when idle
  bool gone = false;                // ended and reaped
};

struct Pool {
  const JobsRender& job;
  // Encoded outputs: the workers write each frame in the encoder's planes, so that
  // converting them is spread over the workers too and the parent only encodes.
  bool planes;
  int64_t frameBytes;  // of a frame in the block files
  fs::path dir;
  std::vector<Block> blocks;
  std::vector<Worker> workers;
  size_t started = 0, written = 0;
  bool stopping = false;  // interrupted or failed: no more blocks are started
  bool passedOn = false;  // the signal that interrupted the render, to the workers
};

std::vector<Block> splitRange(int32_t from, int32_t last, int32_t jobs, int64_t frameBytes) {
  const int64_t total = int64_t{last} - from + 1;
  const int64_t most = std::max<int64_t>(1, kBlockBytes / frameBytes);
  // Four blocks a worker: the parent writes a block once it is whole, so smaller
  // blocks keep the writing and the progress going while the workers run.
  const int64_t size = std::clamp<int64_t>((total + 4 * jobs - 1) / (4 * jobs), 1, most);
  std::vector<Block> blocks;
  for (int64_t f = from; f <= last; f += size)
    blocks.push_back({static_cast<int32_t>(f), static_cast<int32_t>(std::min<int64_t>(last, f + size - 1))});
  return blocks;
}

// The worker's side: each block rendered as the whole render has it, into its file,
// with what it says in the block's log.
[[noreturn]] void serveBlocks(const Pool& p, int commands, int results) {
  const RenderOptions& o = *p.job.options;
  for (int32_t index; read(commands, &index, sizeof index) == static_cast<ssize_t>(sizeof index);) {
    const Block& b = p.blocks[static_cast<size_t>(index)];
    const int log = open((p.dir / (b.file() + ".log")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log < 0 || dup2(log, 2) < 0) _exit(1);
    close(log);
    RenderOptions block = o;
    block.from = b.first;
    block.to = b.last;
    block.output = (p.dir / b.file()).string();
    block.planesOf = p.planes ? o.output : "";
    const unsigned char code = static_cast<unsigned char>(renderWorkerBlock(*p.job.module, block));
    if (write(results, &code, 1) != 1 || code != 0) _exit(code == 0 ? 1 : code);
  }
  _exit(0);
}

// Forks the workers, before any block is written: the parent has no threads of its
// own yet (the encoder starts with the first frame), so the children inherit no lock
// another thread holds. They run in their own process group, so that the terminal's
// Ctrl-C reaches the parent alone, which passes it on once.
bool startWorkers(Pool* p, std::string* error) {
  const size_t count = std::min(p->blocks.size(), static_cast<size_t>(p->job.options->jobs));
  const pid_t parent = getpid();
  for (size_t i = 0; i < count; ++i) {
    // Commands go over a socket, whose send can be told not to raise SIGPIPE should
    // the worker have died.
    int commands[2], results[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, commands) != 0 || pipe2(results, O_CLOEXEC) != 0) {
      *error = std::string("cannot start a worker: ") + std::strerror(errno);
      return false;
    }
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid < 0) {
      *error = std::string("cannot start a worker: ") + std::strerror(errno);
      return false;
    }
    if (pid == 0) {
      setpgid(0, 0);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);
      for (const Worker& w : p->workers) {
        close(w.commands);
        close(w.results);
      }
      close(commands[1]);
      close(results[0]);
      const int in = open("/dev/null", O_RDONLY);
      const int out = open("/dev/null", O_WRONLY);
      if (in < 0 || out < 0) _exit(1);
      dup2(in, 0);
      dup2(out, 1);
      serveBlocks(*p, commands[0], results[1]);
    }
    close(commands[0]);
    close(results[1]);
    fcntl(results[0], F_SETFL, O_NONBLOCK);
    p->workers.push_back({pid, commands[1], results[0]});
  }
  return true;
}

// A block that did not succeed ends the render there: no more blocks are started.
void endBlock(Pool* p, Worker* w, int exitCode, int signal = 0) {
  Block& b = p->blocks[static_cast<size_t>(w->block)];
  b.ended = true;
  b.exitCode = exitCode;
  b.signal = signal;
  w->block = -1;
  if (exitCode != 0) p->stopping = true;
}

// Notes the blocks the workers have finished and the workers that have ended,
// without waiting; a worker that ends in a block fails it with its exit status.
void reap(Pool* p) {
  for (Worker& w : p->workers) {
    unsigned char code;
    if (w.block >= 0 && read(w.results, &code, 1) == 1) endBlock(p, &w, code);
    int status;
    if (w.gone || waitpid(w.pid, &status, WNOHANG) != w.pid) continue;
    w.gone = true;
    // An answer may have come just before it ended.
    if (w.block >= 0 && read(w.results, &code, 1) == 1) endBlock(p, &w, code);
    if (w.block >= 0 && WIFEXITED(status)) endBlock(p, &w, WEXITSTATUS(status));
    if (w.block >= 0) endBlock(p, &w, 128 + WTERMSIG(status), WTERMSIG(status));
  }
}

int running(const Pool& p) {
  return static_cast<int>(std::count_if(p.workers.begin(), p.workers.end(), [](const Worker& w) { return !w.gone; }));
}

void signalRunning(const Pool& p, int signal) {
  for (const Worker& w : p.workers)
    if (!w.gone) kill(w.pid, signal);
}

// Lets the idle workers end.
void releaseWorkers(Pool* p) {
  for (Worker& w : p->workers) {
    if (w.commands >= 0) close(w.commands);
    w.commands = -1;
  }
}

// Reaps, passes Ctrl-C on once, and sends blocks to idle workers while the blocks
// waiting to be written are fewer than twice the workers.
bool tend(Pool* p, std::string* error) {
  reap(p);
  if (*p->job.interrupted && !p->passedOn) {
    p->stopping = p->passedOn = true;
    signalRunning(*p, static_cast<int>(*p->job.interrupted));  // SIGINT or SIGTERM
  }
  const size_t window = 2 * static_cast<size_t>(p->job.options->jobs);
  for (Worker& w : p->workers) {
    if (p->stopping || p->started == p->blocks.size() || p->started - p->written >= window) break;
    if (w.gone || w.block >= 0) continue;
    // A worker that cannot be reached has ended, and is reaped later.
    const auto index = static_cast<int32_t>(p->started);
    if (send(w.commands, &index, sizeof index, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof index)) continue;
    w.block = index;
    ++p->started;
  }
  if (p->stopping || p->started == p->blocks.size()) {
    releaseWorkers(p);
  } else if (running(*p) == 0) {
    *error = "the workers ended before frame " + std::to_string(p->blocks[p->started].first) + " was rendered";
    return false;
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
    const std::string worker = "the worker for frames " + std::to_string(b.first) + " to " + std::to_string(b.last);
    // A worker that was killed said nothing of it: its log ends with its progress.
    const std::string said = b.signal != 0 ? "" : workerReason(*p, b);
    if (b.signal != 0)
      *error = worker + " was killed by signal " + std::to_string(b.signal) + " (" + strsignal(b.signal) + ")";
    else if (said.empty())
      *error = worker + " failed (exit " + std::to_string(b.exitCode) + ")";
    else
      *error = said + " (" + worker + ")";
    *outcome = RenderOutcome::kFailed;
    return false;
  }
  std::FILE* in = std::fopen((p->dir / b.file()).c_str(), "rb");
  // The frame's words, or its size and aspect alongside the planes.
  Image* frame = opAllocImage(job.width, job.height, kImageYUVA, 0);
  std::vector<uint8_t> planes(p->planes ? static_cast<size_t>(p->frameBytes) : 0);
  const size_t rowBytes = static_cast<size_t>(job.width) * 4;
  int32_t f = b.first;
  const auto readFrame = [&] {
    if (p->planes) return std::fread(planes.data(), 1, planes.size(), in) == planes.size();
    for (int y = 0; y < job.height; ++y)
      if (std::fread(static_cast<uint8_t*>(frame->data) + static_cast<ptrdiff_t>(y) * frame->lineStride, 1, rowBytes,
                     in) != rowBytes)
        return false;
    return true;
  };
  for (; in && frame && f <= b.last; ++f) {
    if (!readFrame()) break;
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
  bool going = startWorkers(&p, error) && tend(&p, error);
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
  releaseWorkers(&p);
  for (; running(p) > 0; nap()) reap(&p);
  for (const Worker& w : p.workers) close(w.results);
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
