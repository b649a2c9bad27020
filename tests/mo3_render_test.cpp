// mo3 render, run as a program on tiny compositions: the frames' words exactly,
// the frame range, the field order of interlaced formats, encoded files read back,
// bad outputs refused before rendering, Ctrl-C; and in-process, that every picture
// of a render, a failed one too, is freed.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "render_command.h"
#include "support/media_probe.h"
#include "support/mo3_command.h"
#include "support/signalled_render.h"
#include "support/test_home.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 64, kHeight = 36, kFrames = 10;
constexpr uint32_t kBackground = 0x515AF0FFu;  // the background colour word (red)
constexpr uint32_t kFill = 0xEB8080FFu;        // the layer's colour word (white)

// A colour background and one colour-area layer, in a project of kFrames frames.
std::string composition(const std::string& layerKeys) {
  return R"({"backgroundType": 4, "backgroundColour": "0x515AF0FF", "layers": [
      {"sourceType": 4, "fillColour": "0xEB8080FF", "keyframes": [)" + layerKeys + "]}]}";
}
// A 16 x 12 box standing still, its top on an odd line so that a field taken from
// the wrong lines shows.
const std::string kStillBox = R"({"frame": 0, "x": 32, "y": 19, "width": 16, "height": 12})";
// A full-height bar of 8 columns crossing the frame from left to right.
const std::string kMovingBar = R"({"frame": 0, "x": 8, "y": 18, "width": 8, "height": 36},
    {"frame": 9, "x": 56, "y": 18, "width": 8, "height": 36})";

class RenderCommand : public ::testing::Test {
 protected:
  void SetUp() override { dir = freshTestHome(); }

  // Writes a project (and its settings from a composition); returns its path.
  std::string project(const std::string& name, const std::string& keys, bool interlaced = false,
                      int frames = kFrames, int width = kWidth, int height = kHeight) {
    const std::string path = dir + "/" + name + ".json";
    std::ofstream(path) << R"({"home": "home-)" << name << R"(", "format": {"width": )" << width
                        << R"(, "height": )" << height << R"(, "interlaced": )"
                        << (interlaced ? "true" : "false") << R"(}, "preview": {"width": 32, "height": 18},
        "effect": {"frames": )" << frames << "}}";
    std::ofstream(dir + "/" + name + "-comp.json") << composition(keys);
    const CommandRun r = mo3("import " + path + " " + dir + "/" + name + "-comp.json");
    EXPECT_EQ(r.code, 0) << r.err;
    return path;
  }

  // The frames of a .yuva file as words.
  static std::vector<uint32_t> words(const std::string& file) {
    const std::string bytes = readFile(file);
    std::vector<uint32_t> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);  // the file is little-endian, like the machine
    return out;
  }
  static uint32_t at(const std::vector<uint32_t>& w, int frame, int x, int y) {
    return w[(static_cast<size_t>(frame) * kHeight + y) * kWidth + x];
  }
  static std::vector<uint32_t> row(const std::vector<uint32_t>& w, int frame, int y) {
    const auto first = w.begin() + static_cast<ptrdiff_t>((static_cast<size_t>(frame) * kHeight + y) * kWidth);
    return {first, first + kWidth};
  }

  // The first column of a row that is not the background; the width when none.
  static int leftEdge(const std::vector<uint32_t>& line) {
    return static_cast<int>(std::find_if(line.begin(), line.end(), [](uint32_t w) { return w != kBackground; }) -
                            line.begin());
  }

  std::string dir;
};

TEST_F(RenderCommand, RawOutputHoldsEveryFrameWordForWord) {
  const std::string p = project("still", kStillBox);
  const CommandRun r = mo3("render " + p + " -o " + dir + "/out.yuva");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<uint32_t> w = words(dir + "/out.yuva");
  ASSERT_EQ(w.size(), static_cast<size_t>(kFrames) * kWidth * kHeight);
  for (int f = 0; f < kFrames; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    // The box covers columns 24 to 39 and rows 13 to 24.
    EXPECT_EQ(at(w, f, 24, 13), kFill);
    EXPECT_EQ(at(w, f, 39, 24), kFill);
    EXPECT_EQ(at(w, f, 23, 13), kBackground);
    EXPECT_EQ(at(w, f, 40, 24), kBackground);
    EXPECT_EQ(at(w, f, 24, 12), kBackground);
    EXPECT_EQ(at(w, f, 39, 25), kBackground);
    EXPECT_EQ(at(w, f, 0, 0), kBackground);
    EXPECT_EQ(at(w, f, kWidth - 1, kHeight - 1), kBackground);
  }
  // Off a terminal: a line at every tenth, then what was written.
  EXPECT_NE(r.err.find("mo3: 10% (1/10 frames"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("mo3: 100% (10/10 frames"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("mo3: wrote " + dir + "/out.yuva: 10 frames"), std::string::npos) << r.err;
  EXPECT_EQ(lines(r.err), 11) << r.err;
}

TEST_F(RenderCommand, FromAndToRenderThoseFramesOfTheEffect) {
  const std::string p = project("moving", kMovingBar);
  ASSERT_EQ(mo3("render " + p + " -o " + dir + "/all.yuva").code, 0);
  const std::vector<uint32_t> all = words(dir + "/all.yuva");
  struct Case {
    std::string range;
    int first, count;
  };
  const Case cases[] = {{"--from 3 --to 5", 3, 3}, {"--from 9", 9, 1}, {"--to 0", 0, 1}, {"--from 0 --to 9", 0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    const CommandRun r = mo3("render " + p + " " + c.range + " -o " + dir + "/part.yuva");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<uint32_t> part = words(dir + "/part.yuva");
    ASSERT_EQ(part.size(), static_cast<size_t>(c.count) * kWidth * kHeight);
    // Frame numbers are the effect's: the part is the same frames of the whole.
    const auto from = all.begin() + static_cast<ptrdiff_t>(c.first) * kWidth * kHeight;
    EXPECT_TRUE(std::equal(part.begin(), part.end(), from));
  }
}

TEST_F(RenderCommand, InterlacedFramesHoldTwoMomentsProgressiveOnesOne) {
  const std::string progressive = project("progressive", kMovingBar);
  const std::string interlaced = project("interlaced", kMovingBar, true);
  ASSERT_EQ(mo3("render " + progressive + " -o " + dir + "/p.yuva").code, 0);
  ASSERT_EQ(mo3("render " + interlaced + " -o " + dir + "/i.yuva").code, 0);
  const std::vector<uint32_t> p = words(dir + "/p.yuva"), i = words(dir + "/i.yuva");
  ASSERT_EQ(p.size(), i.size());
  for (int f = 1; f < kFrames - 1; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    // Both fields of a progressive frame show its one moment.
    EXPECT_EQ(row(p, f, 10), row(p, f, 11));
    // The first field of an interlaced frame is that moment too (field 2f, the
    // even lines); its second field (2f + 1, the odd lines) is half a frame on.
    EXPECT_EQ(row(i, f, 10), row(p, f, 10));
    EXPECT_NE(row(i, f, 11), row(i, f, 10));
    // Half a frame on, the bar's left edge lies strictly between where it is in
    // this frame and where it is in the next.
    EXPECT_LT(leftEdge(row(p, f, 10)), leftEdge(row(i, f, 11)));
    EXPECT_LT(leftEdge(row(i, f, 11)), leftEdge(row(p, f + 1, 10)));
  }
}

// An interlaced project's files say top field first, and their second field is the
// one rendered: word for word in FFV1, the bar's edge in the same place in H.264.
TEST_F(RenderCommand, InterlacedProjectsMakeTopFieldFirstFilesThatKeepTheSecondField) {
  const std::string p = project("interlaced", kMovingBar, true);
  ASSERT_EQ(mo3("render " + p + " -o " + dir + "/i.yuva").code, 0);
  const std::vector<uint32_t> raw = words(dir + "/i.yuva");
  for (const char* name : {"i.mkv", "i.mp4"}) {
    SCOPED_TRACE(name);
    const CommandRun r = mo3("render " + p + " -o " + dir + "/" + name);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto facts = probeVideo(dir + "/" + name);
    ASSERT_FALSE(facts.empty());
    EXPECT_EQ(facts.at("field_order"), "tt");
    EXPECT_EQ(facts.at("nb_read_frames"), std::to_string(kFrames));
  }
  const int n = kWidth * kHeight;
  const std::string planes = decodeFrames(dir + "/i.mkv", "yuva444p");
  ASSERT_EQ(planes.size(), static_cast<size_t>(kFrames) * 4 * n);
  const auto* b = reinterpret_cast<const uint8_t*>(planes.data());
  for (int f = 0; f < kFrames; ++f)
    for (int y = 1; y < kHeight; y += 2)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* q = b + static_cast<ptrdiff_t>(f) * 4 * n + y * kWidth + x;
        const uint32_t word = static_cast<uint32_t>(q[0]) << 24 | q[n] << 16 | q[2 * n] << 8 | q[3 * n];
        ASSERT_EQ(word, at(raw, f, x, y)) << "frame " << f << " at " << x << ", " << y;
      }
  // H.264 keeps the luma within a few steps: the background's Y is 0x51, the bar's
  // 0xEB, so the edge is where the luma first passes halfway between them.
  const std::string luma = decodeFrames(dir + "/i.mp4", "gray");
  ASSERT_EQ(luma.size(), static_cast<size_t>(kFrames) * n);
  for (int f = 1; f < kFrames - 1; ++f) {
    const auto* line = reinterpret_cast<const uint8_t*>(luma.data()) + f * n + 11 * kWidth;
    const int edge = static_cast<int>(std::find_if(line, line + kWidth, [](uint8_t y) { return y > (0x51 + 0xEB) / 2; }) - line);
    EXPECT_NEAR(edge, leftEdge(row(raw, f, 11)), 1) << "frame " << f;
  }
}

TEST_F(RenderCommand, EncodedOutputsReadBackWithTheirFramesAndSize) {
  const std::string p = project("moving", kMovingBar);
  ASSERT_EQ(mo3("render " + p + " -o " + dir + "/raw.yuva").code, 0);
  for (const char* name : {"out.mkv", "out.mp4", "frame_%02d.png"}) {
    SCOPED_TRACE(name);
    const CommandRun r = mo3("render " + p + " --from 2 -o " + dir + "/" + name);
    ASSERT_EQ(r.code, 0) << r.err;
  }
  for (const char* name : {"out.mkv", "out.mp4"}) {
    const auto facts = probeVideo(dir + "/" + name);
    ASSERT_FALSE(facts.empty()) << name;
    EXPECT_EQ(facts.at("nb_read_frames"), "8") << name;
    EXPECT_EQ(facts.at("width"), "64") << name;
    EXPECT_EQ(facts.at("height"), "36") << name;
  }
  // FFV1 is lossless: decoded, the file is the raw words from frame 2 on.
  const std::string planes = decodeFrames(dir + "/out.mkv", "yuva444p");
  const std::vector<uint32_t> raw = words(dir + "/raw.yuva");
  const int n = kWidth * kHeight;
  ASSERT_EQ(planes.size(), 8u * 4 * n);
  const auto* b = reinterpret_cast<const uint8_t*>(planes.data());
  for (int f = 0; f < 8; ++f)
    for (int i = 0; i < n; ++i) {
      const uint8_t* q = b + static_cast<ptrdiff_t>(f) * 4 * n;
      const uint32_t word = static_cast<uint32_t>(q[i]) << 24 | q[n + i] << 16 | q[2 * n + i] << 8 | q[3 * n + i];
      ASSERT_EQ(word, raw[static_cast<size_t>(f + 2) * n + i]) << "frame " << f + 2 << " pixel " << i;
    }
  // The sequence is numbered by the effect's frames.
  EXPECT_FALSE(fs::exists(dir + "/frame_01.png"));
  for (int f = 2; f <= 9; ++f) {
    char file[32];
    std::snprintf(file, sizeof file, "frame_%02d.png", f);
    EXPECT_EQ(probeVideo(dir + "/" + file)["width"], "64") << file;
  }
}

TEST_F(RenderCommand, BadRangesAndOutputsAnswerOneLineWithExit2AndWriteNothing) {
  const std::string p = project("still", kStillBox);
  struct Case {
    std::string args;
    std::string expected;
  };
  const Case cases[] = {
      {"--to 10 -o " + dir + "/o.yuva", "not a range of the effect's frames 0 to 9"},
      {"--from 5 --to 3 -o " + dir + "/o.yuva", "not a range"},
      {"-o " + dir + "/missing/o.mp4", "cannot write " + dir + "/missing/o.mp4"},
      {"-o " + p + "/x.yuva", "cannot write"},
      {"-o " + dir + "/missing/f_%d.png", "cannot write"},
      {"-o " + dir + "/o.avi", "unknown output type"},
      {"-o " + dir + "/o.png", "needs %d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun r = mo3("render " + p + " " + c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
  }
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_TRUE(e.path().extension() == ".json" || e.path().filename().string().rfind("home-", 0) == 0) << e.path();
}

// Both video kinds: Matroska writes as it goes, MP4 writes its index last, at the end.
TEST_F(RenderCommand, CtrlCStopsAfterAFrameAndLeavesAPlayableFile) {
  // Large enough frames that the render is still going when the signal comes.
  const std::string p = project("long", kMovingBar, false, 400, 1280, 720);
  for (const char* name : {"stopped.mkv", "stopped.mp4"}) {
    SCOPED_TRACE(name);
    const std::string out = dir + "/" + name;
    int status = 0;
    // One process: workers may have finished every block by the time it comes, and
    // their frames are then written (RenderJobs tests that).
    const std::string text = renderUntilSignalled(p, out, SIGINT, &status, {"--jobs", "1"});
    ASSERT_FALSE(text.empty()) << "the render must still be going when the signal comes";
    ASSERT_TRUE(WIFEXITED(status)) << "mo3 must stop by itself, not die of the signal";
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_NE(last.find("mo3: interrupted; " + out + " holds "), std::string::npos) << text;
    const auto facts = probeVideo(out);
    ASSERT_FALSE(facts.empty()) << "the file must be readable";
    const int frames = std::stoi(facts.at("nb_read_frames"));
    EXPECT_GE(frames, 40);
    EXPECT_LT(frames, 400);
    EXPECT_NE(last.find("holds " + std::to_string(frames) + " frames from frame 0"), std::string::npos) << last;
  }
}

TEST_F(RenderCommand, OnATerminalProgressIsOneBarRedrawnInPlace) {
  const std::string p = project("still", kStillBox);
  const std::string out = dir + "/tty.yuva";
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(MO3_BINARY_PATH, "mo3", "render", p.c_str(), "-o", out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  EXPECT_NE(text.find("\rmo3: [##############################] 100%  10/10"), std::string::npos) << text;
  EXPECT_NE(text.find(" fps  0:00 left"), std::string::npos) << text;
  EXPECT_EQ(text.find("mo3: 10%"), std::string::npos) << "no tenth lines on a terminal";
  // The bar keeps one line; the closing message takes the next.
  EXPECT_EQ(lines(text), 2) << text;
  EXPECT_NE(text.find("mo3: wrote " + out), std::string::npos) << text;
}

// In-process, so that the host's picture count can be read after the command.
TEST_F(RenderCommand, EveryPictureIsFreedAfterARenderAndAfterAFailedOne) {
  const std::string p = project("still", kStillBox);
  RenderOptions o;
  o.project = p;
  o.module = MO3_MODULE_PATH;
  o.output = dir + "/out.yuva";
  EXPECT_EQ(runRender(o), 0);
  EXPECT_EQ(hostSession().fieldsHandedOver, 2 * kFrames);
  EXPECT_EQ(hostSession().liveImages, 0);

  o.preview = true;  // at the preview size, 32 x 18
  o.output = dir + "/preview.yuva";
  EXPECT_EQ(runRender(o), 0);
  EXPECT_EQ(readFile(o.output).size(), static_cast<size_t>(kFrames) * 32 * 18 * 4);
  EXPECT_EQ(hostSession().liveImages, 0);

  // An effect of one frame: the operator refuses at action 1, and nothing is left.
  o.project = project("short", kStillBox, false, 1);
  o.preview = false;
  o.output = dir + "/failed.yuva";
  EXPECT_EQ(runRender(o), 1);
  EXPECT_EQ(hostSession().liveImages, 0);
  EXPECT_FALSE(fs::exists(o.output));

  // An output that cannot be written stops the command before the operator is asked.
  o.output = dir + "/missing/out.yuva";
  EXPECT_EQ(runRender(o), 2);
  EXPECT_EQ(hostSession().fieldsHandedOver, 0);
}

}  // namespace
