// mo3 render carries the background scene's sound: the samples of the rendered
// frames exactly (FLAC in .mkv) or nearly (AAC in .mp4), in step with the pictures
// over any range of frames, looping with a short clip and following the storyboard;
// --audio chooses another scene or none, and outputs without sound say so once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/media_files.h"
#include "support/media_probe.h"
#include "support/mo3_command.h"
#include "support/test_home.h"

namespace {

using Samples = std::vector<int16_t>;  // interleaved stereo

// Every sample of the file's first sound stream as 16-bit stereo at its own rate.
Samples soundOf(const std::string& file) {
  const std::string bytes = commandOutput("ffmpeg -v error -i '" + file + "' -map 0:a:0 -ac 2 -f s16le - 2>/dev/null");
  Samples out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

// ffprobe's codec_name, sample_rate and duration of the file's first sound stream;
// empty without one.
std::map<std::string, std::string> probeSound(const std::string& file) {
  const std::string text = commandOutput("ffprobe -v error -select_streams a:0 -show_entries "
                                         "stream=codec_name,sample_rate,duration -of default=noprint_wrappers=1 '" +
                                         file + "' 2>/dev/null");
  std::map<std::string, std::string> facts;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    if (const size_t eq = line.find('='); eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return facts;
}

// Samples first .. first + count - 1 (per channel) of the sound.
Samples slice(const Samples& s, int64_t first, int64_t count) {
  return Samples(s.begin() + 2 * first, s.begin() + 2 * (first + count));
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class RenderSound : public ::testing::Test {
 protected:
  void SetUp() override { dir = freshTestHome(); }

  // A clip of `seconds` at `fps` with a stereo 16-bit rising tone at `rate` Hz: no
  // stretch of it repeats, so samples taken from the wrong place show.
  std::string clip(const std::string& name, int seconds, int fps, int rate) {
    std::filesystem::create_directories(dir + "/media");
    const std::string file = dir + "/media/" + name + ".mkv";
    const std::string d = std::to_string(seconds);
    EXPECT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=64x36:rate=" + std::to_string(fps) + ":duration=" + d +
                          " -f lavfi -i \"aevalsrc=0.5*sin(2*PI*(100+300*t)*t)|0.3*sin(2*PI*(900-100*t)*t):s=" +
                          std::to_string(rate) + ":d=" + d + "\" -c:v ffv1 -c:a pcm_s16le \"" + file + "\""));
    return file;
  }

  // A project whose scenes are `scenes` (JSON), with a colour background and no
  // layers; returns its path.
  std::string project(const std::string& name, const std::string& scenes, const std::string& rest, int fps = 25) {
    const std::string path = dir + "/" + name + ".json";
    std::ofstream(path) << R"({"home": "home-)" << name << R"(", "format": {"width": 64, "height": 36, "fps": )" << fps
                        << R"(}, "scenes": [)" << scenes << "], " << rest << "}";
    std::ofstream(dir + "/" + name + "-comp.json") << R"({"backgroundType": 4, "layers": []})";
    const CommandRun r = mo3("import " + path + " " + dir + "/" + name + "-comp.json");
    EXPECT_EQ(r.code, 0) << r.err;
    return path;
  }

  CommandRun render(const std::string& project, const std::string& args, const std::string& out) {
    return mo3("render " + project + " " + args + " -o " + dir + "/" + out);
  }

  std::string dir;
};

TEST_F(RenderSound, FramesCarryTheirSamplesExactlyOverAnyRangeAndJoinWithoutASeam) {
  struct Case {
    int fps, rate;
  };
  // 1920 samples a frame, and 1837.5: frames alternate between 1837 and 1838.
  for (const Case c : {Case{25, 48000}, Case{24, 44100}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz at " + std::to_string(c.fps) + " fps");
    const std::string name = "r" + std::to_string(c.rate);
    const std::string source = clip(name, 4, c.fps, c.rate);
    const std::string p = project(name, R"({"id": 4097, "name": "Clip", "source": ")" + source + R"("})",
                                  R"("activeScene": 4097, "effect": {"frames": 60})", c.fps);
    const Samples original = soundOf(source);
    const auto sampleOf = [&](int64_t frame) { return frame * c.rate / c.fps; };
    const CommandRun whole = render(p, "--from 10 --to 29", "whole.mkv");
    ASSERT_EQ(whole.code, 0) << whole.err;
    EXPECT_EQ(whole.err.find("sound"), std::string::npos) << whole.err;
    auto facts = probeSound(dir + "/whole.mkv");
    EXPECT_EQ(facts["codec_name"], "flac");
    EXPECT_EQ(facts["sample_rate"], std::to_string(c.rate));
    // The sound of frames 10 to 29, sample for sample.
    const Samples got = soundOf(dir + "/whole.mkv");
    ASSERT_EQ(got.size(), 2u * static_cast<size_t>(sampleOf(30) - sampleOf(10)));
    EXPECT_TRUE(got == slice(original, sampleOf(10), sampleOf(30) - sampleOf(10)));
    // Two ranges rendered apart hold the whole range's samples between them.
    ASSERT_EQ(render(p, "--from 10 --to 16", "a.mkv").code, 0);
    ASSERT_EQ(render(p, "--from 17 --to 29", "b.mkv").code, 0);
    Samples joined = soundOf(dir + "/a.mkv");
    const Samples second = soundOf(dir + "/b.mkv");
    EXPECT_EQ(joined.size(), 2u * static_cast<size_t>(sampleOf(17) - sampleOf(10)));
    joined.insert(joined.end(), second.begin(), second.end());
    EXPECT_TRUE(joined == got);
  }
}

TEST_F(RenderSound, Mp4CarriesTheRangeAsAacInStep) {
  const std::string source = clip("tone", 4, 25, 48000);
  const std::string p = project("mp4", R"({"id": 4097, "name": "Clip", "source": ")" + source + R"("})",
                                R"("activeScene": 4097, "effect": {"frames": 60})");
  ASSERT_EQ(render(p, "--from 10 --to 29", "out.mp4").code, 0);
  auto facts = probeSound(dir + "/out.mp4");
  EXPECT_EQ(facts["codec_name"], "aac");
  EXPECT_EQ(facts["sample_rate"], "48000");
  EXPECT_NEAR(std::stod(facts["duration"]), 0.8, 0.001);
  // Lossy, but in step: the decoded sound lies closest to the source's frames 10 on
  // with no offset, and close to it.
  const Samples got = soundOf(dir + "/out.mp4"), original = soundOf(source);
  ASSERT_GE(got.size(), 2u * 38400);
  const auto distance = [&](int lag) {
    double sum = 0;
    for (int i = 2000; i < 30000; ++i) sum += std::pow(got[2 * i] - original[2 * (19200 + i + lag)], 2);
    return sum;
  };
  double energy = 0;
  for (int i = 2000; i < 30000; ++i) energy += std::pow(original[2 * (19200 + i)], 2);
  for (const int lag : {-200, -20, -1, 1, 20, 200}) EXPECT_LT(distance(0), distance(lag)) << lag;
  EXPECT_LT(distance(0), energy / 100);
}

TEST_F(RenderSound, AShortClipLoopsItsSoundWithItsPictures) {
  const std::string source = clip("short", 2, 25, 48000);  // 50 frames
  const std::string p = project("loop", R"({"id": 4097, "name": "Clip", "source": ")" + source + R"("})",
                                R"("activeScene": 4097, "effect": {"frames": 80})");
  ASSERT_EQ(render(p, "--from 45 --to 54", "out.mkv").code, 0);
  const Samples got = soundOf(dir + "/out.mkv"), original = soundOf(source);
  ASSERT_EQ(got.size(), 2u * 10 * 1920);
  // Frames 45 to 49 are the clip's last five, 50 to 54 its first five again.
  EXPECT_TRUE(slice(got, 0, 5 * 1920) == slice(original, 45 * 1920, 5 * 1920));
  EXPECT_TRUE(slice(got, 5 * 1920, 5 * 1920) == slice(original, 0, 5 * 1920));
}

TEST_F(RenderSound, OnTheStoryboardTheSoundIsTheEditedVideosUnderTheEffect) {
  const std::string source = clip("first", 1, 25, 48000);  // 25 frames, then a silent pattern
  const std::string p = project("board",
                                R"({"id": 4097, "name": "Talk", "source": ")" + source + R"("},
                                   {"id": 4098, "name": "Bars", "source": "pattern:bars", "frames": 25})",
                                R"("activeScene": 4098, "storyboard": [{"scene": 4097}, {"scene": 4098}],
                                   "effect": {"frames": 30, "storyboard": true, "startFrame": 10})");
  const CommandRun r = render(p, "--from 0 --to 19", "out.mkv");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(count(r.err, "scene 4098 (Bars) has no sound"), 1u) << r.err;
  const Samples got = soundOf(dir + "/out.mkv"), original = soundOf(source);
  ASSERT_EQ(got.size(), 2u * 20 * 1920);
  // Effect frames 0 to 14 lie on the first clip's frames 10 to 24; then the bars,
  // which have no sound.
  EXPECT_TRUE(slice(got, 0, 15 * 1920) == slice(original, 10 * 1920, 15 * 1920));
  EXPECT_TRUE(slice(got, 15 * 1920, 5 * 1920) == Samples(2 * 5 * 1920, 0));
}

TEST_F(RenderSound, AudioChoosesTheSceneOrNoneAndSilentOutputsSaySoOnce) {
  const std::string talk = clip("talk", 2, 25, 48000), music = clip("music", 2, 25, 44100);
  const std::string p = project("choice",
                                R"({"id": 4097, "name": "Talk", "source": ")" + talk + R"("},
                                   {"id": 4098, "name": "Music", "source": ")" + music + R"("},
                                   {"id": 4099, "name": "Bars", "source": "pattern:bars"})",
                                R"("activeScene": 4097, "effect": {"frames": 10})");
  // Another scene's sound, at its own rate.
  ASSERT_EQ(render(p, "--audio 4098", "music.mkv").code, 0);
  EXPECT_EQ(probeSound(dir + "/music.mkv")["sample_rate"], "44100");
  EXPECT_TRUE(soundOf(dir + "/music.mkv") == slice(soundOf(music), 0, 10 * 1764));
  struct Case {
    std::string args, out, said;  // said: the one line on stderr, empty for none
    bool sound;
  };
  const Case cases[] = {
      {"--audio none", "none.mkv", "", false},
      {"--audio 4099", "bars.mkv", "scene 4099 (Bars) has no sound", false},
      {"", "frames_%d.png", "carries no sound", false},
      {"", "raw.yuva", "carries no sound", false},
      {"--audio 4099", "bars.yuva", "", false},  // no sound to leave out: nothing said
      {"--preview", "preview.mkv", "", true},
      {"", "talk.mp4", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + " " + c.out);
    const CommandRun r = render(p, c.args, c.out);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(count(r.err, "sound"), c.said.empty() ? 0u : 1u) << r.err;
    if (!c.said.empty()) {
      EXPECT_EQ(count(r.err, c.said), 1u) << r.err;
    }
    if (c.out.find('%') == std::string::npos && c.out.find(".yuva") == std::string::npos) {
      EXPECT_EQ(probeSound(dir + "/" + c.out).empty(), !c.sound);
    }
  }
  // A scene the project does not have, or no scene at all, is refused before rendering.
  for (const char* bad : {"--audio 5000", "--audio loud", "--audio 0"}) {
    const CommandRun r = render(p, bad, "bad.mkv");
    EXPECT_EQ(r.code, 2) << bad;
    EXPECT_EQ(lines(r.err), 1) << r.err;
  }
}

}  // namespace
