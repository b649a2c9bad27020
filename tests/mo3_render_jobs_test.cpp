// mo3 render --jobs and --chunk with mo3 join give the frames of one single-process
// render: progressive and interlaced, animation layers coming on before and inside a
// worker's block, every output kind, sound in step; Ctrl-C stops the workers and
// leaves the frames finished in order (SIGTERM too); --chunk's parts and its bad forms.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "render_command.h"
#include "support/media_files.h"
#include "support/media_probe.h"
#include "support/mo3_command.h"
#include "support/signalled_render.h"
#include "support/test_home.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 12;

// A bar crossing the frame, and two layers of one 7-image GIF: one on from frame 0,
// one from frame 4 to 8. Seven images against two fields a frame: a worker that
// starts an animation at the wrong image shows it in its first frame.
const std::string kMovingBar = R"({"sourceType": 4, "fillColour": "0xEB8080FF", "keyframes": [
    {"frame": 0, "x": 8, "y": 18, "width": 8, "height": 36}, {"frame": 11, "x": 56, "y": 18, "width": 8, "height": 36}]})";
const std::string kAnimations = R"({"sourceType": 3, "animName": {"path": "/anim/count.gif"}, "startFrame": 0,
    "endFrame": 11, "keyframes": [{"frame": 0, "x": 16, "y": 9, "width": 32, "height": 18}]},
  {"sourceType": 3, "animName": {"path": "/anim/count.gif"}, "startFrame": 4, "endFrame": 8,
    "keyframes": [{"frame": 4, "x": 48, "y": 27, "width": 32, "height": 18}]})";

class RenderJobs : public ::testing::Test {
 protected:
  void SetUp() override { dir = freshTestHome(); }

  // A 64 x 36 project of `frames` frames over a colour background, or over the
  // background scene `clip` when one is given.
  std::string project(const std::string& name, const std::string& layers, bool interlaced,
                      int frames = kFrames, const std::string& clip = "", int width = 64, int height = 36) {
    const std::string home = dir + "/home-" + name;
    EXPECT_TRUE(makeMedia(home + "/anim/count.gif", "testsrc=size=32x18:rate=25", "-frames:v 7"));
    const std::string path = dir + "/" + name + ".json";
    std::ofstream(path) << R"({"home": "home-)" << name << R"(", "format": {"width": )" << width
                        << R"(, "height": )" << height << R"(, "interlaced": )" << (interlaced ? "true" : "false")
                        << R"(}, "preview": {"width": 32, "height": 18}, )"
                        << (clip.empty() ? "" : R"("scenes": [{"id": 4097, "name": "Clip", "source": ")" + clip +
                                                    R"("}], "activeScene": 4097, )")
                        << R"("effect": {"frames": )" << frames << "}}";
    const std::string background = clip.empty() ? R"("backgroundType": 4, "backgroundColour": "0x515AF0FF")"
                                                : R"("backgroundType": 1, "backgroundClipId": 4097)";
    std::ofstream(dir + "/" + name + "-comp.json") << "{" << background << R"(, "layers": [)" << layers << "]}";
    const CommandRun r = mo3("import " + path + " " + dir + "/" + name + "-comp.json");
    EXPECT_EQ(r.code, 0) << r.err;
    return path;
  }

  CommandRun render(const std::string& p, const std::string& args, const std::string& out) {
    return mo3("render " + p + " " + args + " -o " + dir + "/" + out);
  }

  // The chunks 1/n .. n/n of the range, joined into `out`.
  void renderChunks(const std::string& p, const std::string& range, int n, const std::string& out) {
    std::string parts;
    const std::string ext = fs::path(out).extension().string();
    for (int k = 1; k <= n; ++k) {
      const std::string part = "chunk" + std::to_string(k) + ext;
      const CommandRun r = render(p, range + " --chunk " + std::to_string(k) + "/" + std::to_string(n), part);
      ASSERT_EQ(r.code, 0) << r.err;
      parts += " " + dir + "/" + part;
    }
    const CommandRun j = mo3("join " + dir + "/" + out + parts);
    ASSERT_EQ(j.code, 0) << j.err;
  }

  std::string dir;
};

TEST_F(RenderJobs, WorkersAndJoinedChunksGiveTheFramesOfOneProcess) {
  struct Case {
    std::string name, layers;
    bool interlaced;
    std::string args;  // the range and the size
  };
  const Case cases[] = {
      {"bar", kMovingBar, false, ""},
      {"barfields", kMovingBar, true, "--from 2 --to 10"},
      {"anim", kAnimations, false, ""},
      {"animfields", kAnimations, true, ""},
      {"animrange", kAnimations, true, "--from 3"},
      {"animpreview", kAnimations, false, "--from 1 --to 9 --preview"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = project(c.name, c.layers, c.interlaced);
    ASSERT_EQ(render(p, c.args + " --jobs 1", c.name + "-one.yuva").code, 0);
    const std::string one = readFile(dir + "/" + c.name + "-one.yuva");
    ASSERT_FALSE(one.empty());
    // Blocks of 2 and 1 frames: workers begin at every frame, so animation layers
    // open inside both layers' spans and at the second layer's first frame.
    for (const int jobs : {2, 3, 4, 12}) {
      SCOPED_TRACE("--jobs " + std::to_string(jobs));
      const CommandRun r = render(p, c.args + " --jobs " + std::to_string(jobs), c.name + "-jobs.yuva");
      ASSERT_EQ(r.code, 0) << r.err;
      EXPECT_TRUE(readFile(dir + "/" + c.name + "-jobs.yuva") == one);
    }
    for (const int n : {2, 5}) {
      SCOPED_TRACE(std::to_string(n) + " chunks");
      renderChunks(p, c.args, n, c.name + "-joined.yuva");
      EXPECT_TRUE(readFile(dir + "/" + c.name + "-joined.yuva") == one);
    }
  }
  // The animation moves within the range: frames differ, so a stuck image would show.
  const std::string anim = readFile(dir + "/anim-one.yuva");
  const size_t frameBytes = 64 * 36 * 4;
  EXPECT_NE(anim.substr(0, frameBytes), anim.substr(frameBytes, frameBytes));
}

TEST_F(RenderJobs, EveryOutputKindAndItsSoundMatchOneProcess) {
  const std::string clip = dir + "/media/tone.mkv";
  ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=64x36:rate=25:duration=2 -f lavfi -i "
                        "\"aevalsrc=0.5*sin(2*PI*(100+300*t)*t)|0.3*sin(2*PI*(900-100*t)*t):s=48000:d=2\" "
                        "-c:v ffv1 -c:a pcm_s16le \"" + (fs::create_directories(dir + "/media"), clip) + "\""));
  const std::string p = project("kinds", kAnimations + "," + kMovingBar, true, 30, clip);
  const auto sound = [](const std::string& file) {
    return commandOutput("ffmpeg -v error -i '" + file + "' -map 0:a:0 -f s16le - 2>/dev/null");
  };
  for (const std::string ext : {".mkv", ".mp4"}) {
    SCOPED_TRACE(ext);
    ASSERT_EQ(render(p, "--jobs 1", "one" + ext).code, 0);
    const CommandRun r = render(p, "--jobs 5", "jobs" + ext);
    ASSERT_EQ(r.code, 0) << r.err;
    // The parent encodes the frames it is given as one process would: the same
    // pictures and the same sound, sample for sample.
    const std::string frames = decodeFrames(dir + "/one" + ext, "yuv444p");
    ASSERT_EQ(frames.size(), 30u * 64 * 36 * 3);
    EXPECT_TRUE(decodeFrames(dir + "/jobs" + ext, "yuv444p") == frames);
    ASSERT_FALSE(sound(dir + "/one" + ext).empty());
    EXPECT_TRUE(sound(dir + "/jobs" + ext) == sound(dir + "/one" + ext));
  }
  // FFV1 and FLAC chunks join into the single render's pictures and sound exactly.
  renderChunks(p, "", 4, "joined.mkv");
  EXPECT_TRUE(decodeFrames(dir + "/joined.mkv", "yuv444p") == decodeFrames(dir + "/one.mkv", "yuv444p"));
  EXPECT_TRUE(sound(dir + "/joined.mkv") == sound(dir + "/one.mkv"));
  // H.264 chunks are encoded apart: the joined file holds each chunk's frames in turn.
  renderChunks(p, "", 3, "joined.mp4");
  std::string chunks;
  for (int k = 1; k <= 3; ++k) chunks += decodeFrames(dir + "/chunk" + std::to_string(k) + ".mp4", "yuv444p");
  ASSERT_EQ(chunks.size(), 30u * 64 * 36 * 3);
  EXPECT_TRUE(decodeFrames(dir + "/joined.mp4", "yuv444p") == chunks);
  // PNG sequences: every file the same, numbered by frame.
  ASSERT_EQ(render(p, "--jobs 1 --from 3 --to 9", "one_%02d.png").code, 0);
  ASSERT_EQ(render(p, "--jobs 4 --from 3 --to 9", "jobs_%02d.png").code, 0);
  for (int f = 3; f <= 9; ++f) {
    const std::string n = (f < 10 ? "0" : "") + std::to_string(f);
    ASSERT_TRUE(fs::exists(dir + "/jobs_" + n + ".png")) << n;
    EXPECT_TRUE(readFile(dir + "/jobs_" + n + ".png") == readFile(dir + "/one_" + n + ".png")) << n;
  }
  EXPECT_FALSE(fs::exists(dir + "/jobs_02.png"));
  EXPECT_FALSE(fs::exists(dir + "/jobs_10.png"));
}

// A file of a process's folder below /proc, whole.
std::string procFile(const fs::path& process, const char* name) {
  std::ifstream in(process / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fields of a process's stat after its name ("pid (name) state ppid ..."; the name
// may hold spaces, the last bracket ends it); empty when the process is gone.
std::istringstream statAfterName(const fs::path& process) {
  const std::string fields = procFile(process, "stat");
  const size_t close = fields.rfind(')');
  return std::istringstream(close == std::string::npos ? "" : fields.substr(close + 1));
}

// The processes whose command line names `text` (a render and its workers, which are
// copies of it), with their parents' ids.
std::map<pid_t, pid_t> processesNamed(const std::string& text) {
  std::map<pid_t, pid_t> parents;
  for (const auto& e : fs::directory_iterator("/proc")) {
    if (procFile(e.path(), "cmdline").find(text) == std::string::npos) continue;
    std::istringstream rest = statAfterName(e.path());
    char state;
    pid_t parent = 0;
    if (rest >> state >> parent) parents[std::stoi(e.path().filename().string())] = parent;
  }
  return parents;
}

int processesNaming(const std::string& text) { return static_cast<int>(processesNamed(text).size()); }

// The processor time a process has had, in clock ticks (user and system).
long cpuTicks(pid_t pid) {
  // After the name: state, ppid, pgrp, session, tty, tpgid, flags, four fault counts,
  // then utime and stime.
  std::istringstream rest = statAfterName("/proc/" + std::to_string(pid));
  std::string skipped;
  for (int i = 0; i < 11; ++i) rest >> skipped;
  long user = 0, system = 0;
  rest >> user >> system;
  return user + system;
}

// The children of `parent` whose command line names `text`: from the kernel's list of
// a process's children where it keeps one (a small read, so that a loaded machine sees
// a new worker at once, not after a walk through every process), else from that walk.
std::vector<pid_t> childrenNaming(pid_t parent, const std::string& text) {
  std::vector<pid_t> children;
  std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  if (!list) {
    for (const auto& [pid, p] : processesNamed(text))
      if (p == parent) children.push_back(pid);
    return children;
  }
  for (pid_t pid; list >> pid;)
    if (procFile("/proc/" + std::to_string(pid), "cmdline").find(text) != std::string::npos) children.push_back(pid);
  return children;
}

TEST_F(RenderJobs, SignalsStopTheWorkersAndLeaveTheFramesFinishedInOrder) {
  // Large enough frames that the render is still going when the signal comes.
  const std::string p = project("long", kMovingBar, false, 600, "", 640, 360);
  const size_t frameBytes = size_t{640} * 360 * 4;
  struct Stop {
    int signal, code;
    std::string said;
  };
  for (const Stop& s : {Stop{SIGINT, 130, "interrupted"}, Stop{SIGTERM, 143, "terminated"}}) {
    SCOPED_TRACE(s.said);
    const std::string out = dir + "/stopped.yuva";
    // The signal comes while workers run (between two blocks there may be none).
    bool workersRun = false;
    int status = 0;
    const std::string text = renderUntilSignalled(p, out, s.signal, &status, {"--jobs", "4"}, [&] {
      for (int i = 0; i < 2000 && !workersRun; ++i, usleep(1000)) workersRun = processesNaming(p) > 1;
    });
    ASSERT_FALSE(text.empty()) << "the render ended before the signal";
    EXPECT_TRUE(workersRun);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), s.code) << text;
    EXPECT_EQ(processesNaming(p), 0) << "no worker is left running";
    const std::string stopped = readFile(out);
    const size_t frames = stopped.size() / frameBytes;
    EXPECT_EQ(stopped.size() % frameBytes, 0u);
    EXPECT_GE(frames, 60u);
    EXPECT_LT(frames, 600u);
    EXPECT_NE(text.find("mo3: " + s.said + "; " + out + " holds " + std::to_string(frames) + " frames from frame 0"),
              std::string::npos)
        << text;
    // The frames held are the render's first ones, in order.
    ASSERT_EQ(render(p, "--jobs 1 --to " + std::to_string(frames - 1), "first.yuva").code, 0);
    EXPECT_TRUE(readFile(dir + "/first.yuva") == stopped);
  }
}

// A worker killed from outside fails the render, which says so and leaves nothing.
TEST_F(RenderJobs, AKilledWorkerFailsTheRenderAndIsNamed) {
  const std::string p = project("killed", kMovingBar, false, 600, "", 640, 360);
  const std::string out = dir + "/killed.yuva";
  const std::string err = dir + "/killed.err";
  const pid_t render = fork();
  if (render == 0) {
    if (!freopen(err.c_str(), "w", stderr)) _exit(126);
    execl(MO3_BINARY_PATH, "mo3", "render", p.c_str(), "--jobs", "3", "-o", out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The first worker seen rendering is killed: it holds a block, as a worker does from
  // its first block until the last ones are handed out. (A worker that is killed before
  // it has taken a block leaves the render to the others.)
  bool killed = false;
  for (int i = 0; i < 5000 && !killed; ++i, usleep(200))
    for (pid_t worker : childrenNaming(render, p))
      if (!killed && cpuTicks(worker) > 0) killed = kill(worker, SIGKILL) == 0;
  int status = 0;
  waitpid(render, &status, 0);
  const std::string text = readFile(err);
  ASSERT_TRUE(killed) << text;
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 1) << text;
  const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
  EXPECT_NE(last.find(" was killed by signal 9"), std::string::npos) << text;
  EXPECT_NE(last.find("mo3: the worker for frames "), std::string::npos) << text;
  EXPECT_NE(last.find("nothing written, " + out + " left as it was"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(processesNaming(p), 0) << "no worker is left running";
}

TEST_F(RenderJobs, ChunksSplitTheRangeEvenlyAndBadFormsAreRefused) {
  struct Part {
    std::string text;
    int from, last;  // of the range 3 .. 12
    int first, end;
  };
  for (const Part& c : {Part{"1/3", 3, 12, 3, 5}, Part{"2/3", 3, 12, 6, 8}, Part{"3/3", 3, 12, 9, 12},
                        Part{"1/1", 3, 12, 3, 12}, Part{"10/10", 3, 12, 12, 12}, Part{"4/7", 0, 99, 42, 56}}) {
    SCOPED_TRACE(c.text);
    int32_t first = -1, end = -1;
    std::string error;
    ASSERT_TRUE(chunkRange(c.text, c.from, c.last, &first, &end, &error)) << error;
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(end, c.end);
  }
  for (const std::string bad : {"0/3", "4/3", "3", "1/0", "a/b", "1/3x", "-1/3", "11/11", ""}) {
    SCOPED_TRACE(bad);
    int32_t first = -1, end = -1;
    std::string error;
    EXPECT_FALSE(chunkRange(bad, 3, 12, &first, &end, &error));
    EXPECT_NE(error.find("--chunk " + bad + ":"), std::string::npos) << error;
  }
  const std::string p = project("bad", kMovingBar, false);
  const CommandRun r = render(p, "--chunk 13/12", "never.yuva");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "mo3: --chunk 13/12: not K/N with 1 <= K <= N\n");
  EXPECT_FALSE(fs::exists(dir + "/never.yuva"));
  // Join takes parts of the output's kind only, and never writes over a part.
  ASSERT_EQ(render(p, "", "whole.yuva").code, 0);
  const CommandRun kind = mo3("join " + dir + "/j.mkv " + dir + "/whole.yuva");
  EXPECT_EQ(kind.code, 2);
  EXPECT_NE(kind.err.find("not of the output's kind"), std::string::npos) << kind.err;
  const CommandRun over = mo3("join " + dir + "/whole.yuva " + dir + "/whole.yuva");
  EXPECT_EQ(over.code, 2);
  EXPECT_NE(over.err.find("the output is one of the parts"), std::string::npos) << over.err;
  EXPECT_EQ(readFile(dir + "/whole.yuva").size(), size_t{kFrames} * 64 * 36 * 4);
}

}  // namespace
