// Bad inputs through the mo3 program, case by case: the exit code, the one line it
// says, and every file on disk before and after. Nothing a user made may be lost,
// no input may end in an abort, and every message says why.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "core/session.h"
#include "support/media_files.h"
#include "support/media_probe.h"
#include "support/mo3_command.h"
#include "support/signalled_render.h"
#include "support/test_home.h"

namespace fs = std::filesystem;

namespace {

// Runs the built mo3 program on small projects in a fresh home folder and compares exit code,
// stderr and the files on disk with what the case expects. The fixture makes a clip, a still and a
// project, then imports a composition so that a settings file is there before a test body starts.
// Tables of bad commands go through one checker that takes a snapshot of the folder on both sides
// of the run. Other tests look for leftover .part files, which stand beside the output. Runs share
// the files mo3.out and mo3.err, so a result has to be read before the next run overwrites it.
void write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Every file below `dir` with its bytes, but the host's log (which every command
// appends to) and the files mo3's output is caught in.
std::map<std::string, std::string> filesBelow(const std::string& dir) {
  // Keyed by path relative to `dir`, so comparing two maps shows a file added, removed, renamed or
  // changed in a single byte.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    // fs::relative resolves symbolic links, so a link to a file below `dir` is entered under its
    // target's name. If a command replaced the link by a real file, that file would appear under a
    // new name and the maps would differ.
    const std::string name = fs::relative(e.path(), dir).string();
    // The prefix test looks at the start of the relative path, so it drops mo3.out and mo3.err at
    // the top but keeps settings files such as home/programs/montavo3/prefs/00001001_gl.mo3.
    if (!e.is_regular_file() || name == "home/log/host.log" || name.rfind("mo3.", 0) == 0) continue;
    files[name] = readFile(e.path().string());
  }
  return files;
}

// Looks in `dir` itself and not in its subfolders, which is enough for tests whose output lies
// directly in `dir`.
std::vector<std::string> partFiles(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".part") found.push_back(e.path().filename().string());
  return found;
}

class Mo3BadInput : public ::testing::Test {
 protected:
  // The order matters: the import at the end needs the project and composition files. A fatal
  // failure here keeps the test body from running on half a setup.
  void SetUp() override {
    dir = freshTestHome();
    // Twelve frames, so the clip covers the ten frames of the effect in the project below.
    ASSERT_TRUE(makeMedia(dir + "/clip.mkv", "testsrc=size=64x36:rate=25", "-frames:v 12 -c:v ffv1"));
    ASSERT_TRUE(makeMedia(dir + "/home/imagepool/still_0.png", "color=c=blue:s=16x8"));
    project = dir + "/p.json";
    // "home" and "clip.mkv" are relative and count from the project file's folder, which is why
    // messages and settings paths in the tests begin with `dir`.
    write(project, R"({"home": "home", "format": {"width": 64, "height": 36},
      "scenes": [{"id": 4097, "name": "Clip", "source": "clip.mkv"}], "effect": {"frames": 10}})");
    // The file name carries the active scene's id in hexadecimal: 4097 is 0x1001, giving 00001001.
    // Scene 4098 gives 00001002 in a later test.
    settings = dir + "/home/programs/montavo3/prefs/00001001_gl.mo3";
    write(dir + "/comp.json", R"({"layers": [
      {"sourceType": 2, "imageName": {"path": "/imagepool/still_0.png"},
       "keyframes": [{"x": 8, "y": 8, "width": 16, "height": 8}]}]})");
    const CommandRun r = mo3("import " + project + " " + dir + "/comp.json");
    ASSERT_EQ(r.code, 0) << r.err;
  }

  // Runs mo3 with its output in files of the test's own folder (export's JSON is read back).
  CommandRun mo3(const std::string& args) const {
    // The line goes through the shell unquoted, so paths and arguments must not hold spaces or
    // shell characters.
    const std::string command =
        std::string(MO3_BINARY_PATH) + " " + args + " >" + dir + "/mo3.out 2>" + dir + "/mo3.err";
    const int status = std::system(command.c_str());
    // A run that ended by a signal gives -1, or 128 plus the signal number if the shell outlives
    // it and reports it (134 for SIGABRT). Neither is a code the tables expect, so an abort fails
    // its case.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir + "/mo3.err")};
  }

  // Filled by position in the tables, so the order of the fields matters; a case that leaves out
  // the last one gets `onlyLine` true.
  struct Case {
    const char* what;
    std::function<void()> prepare;  // files the case needs; may be empty
    std::string args;
    int code;
    std::string message;   // in the one line said
    bool onlyLine = true;  // the message is all mo3 says
  };

  // Each case leaves every file as it found it.
  void expectRefusedAndUntouched(const std::vector<Case>& cases) const {
    // The cases run in order in one folder, and what one case prepares stays there for those after
    // it.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Preparing comes before the first snapshot, so links and files made for the case count as
      // already there and not as changes by mo3.
      if (c.prepare) c.prepare();
      const auto before = filesBelow(dir);
      const CommandRun r = mo3(c.args);
      EXPECT_EQ(r.code, c.code) << r.err;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      // rfind with position 0 can match only at the start, so this asks for the prefix and not for
      // the text somewhere in the line.
      EXPECT_EQ(r.err.rfind("mo3: ", 0), 0u) << r.err;
      if (c.onlyLine) {
        EXPECT_EQ(lines(r.err), 1) << r.err;
      }
      const auto after = filesBelow(dir);
      EXPECT_TRUE(before == after) << "files changed";
      // Names the temporary file that was left, and also catches one that was there before the
      // run, which the comparison of the two maps would let pass.
      for (const auto& [name, bytes] : after) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    }
  }

  std::string dir, project, settings;
};

TEST_F(Mo3BadInput, ARenderNeverDestroysAnInputOrAnEarlierOutput) {
  // Plain text instead of a video: even a successful render to this path would change its bytes
  // and be noticed.
  const std::string earlier = dir + "/earlier.mp4";
  write(earlier, "an earlier render");
  // An effect of a single frame, used by the last case, where the operator itself refuses and the
  // exit code is 1 instead of 2.
  write(dir + "/one.json", R"({"home": "home", "format": {"width": 64, "height": 36},
      "scenes": [{"id": 4097, "source": "clip.mkv"}], "effect": {"frames": 1}})");
  write(dir + "/lost.json", R"({"home": "home", "format": {"width": 64, "height": 36},
      "scenes": [{"id": 4097, "source": "gone.mkv"}], "effect": {"frames": 10}})");
  write(dir + "/broken.mkv", "not a video");
  write(dir + "/broken.json", R"({"home": "home", "format": {"width": 64, "height": 36},
      "scenes": [{"id": 4097, "source": "broken.mkv"}], "effect": {"frames": 10}})");
  const std::string render = "render " + project + " -o ";
  // The first four cases name an input as output in ways a comparison of path texts would miss in
  // part: a hard link has another name for the same file, a symbolic link leads to it, and
  // still_%d.png becomes still_0.png, the layer's picture, once the number 0 is filled in.
  expectRefusedAndUntouched({
      {"the project's clip", {}, render + dir + "/clip.mkv", 2, "is the same file as scenes[0].source"},
      {"a hard link to the clip", [&] { fs::create_hard_link(dir + "/clip.mkv", dir + "/link.mkv"); },
       render + dir + "/link.mkv", 2, "is the same file as scenes[0].source"},
      {"a symbolic link to the settings file", [&] { fs::create_symlink(settings, dir + "/s.yuva"); },
       render + dir + "/s.yuva", 2, "is the same file as the settings file"},
      {"a sequence one of whose pictures is a still", {}, render + dir + "/home/imagepool/still_%d.png", 2,
       "is the same file as layers[0].imageName"},
      {"a wrong --module", {}, "--module " + dir + "/none.so " + render + earlier, 1, "none.so"},
      {"a missing clip", {}, "render " + dir + "/lost.json -o " + earlier, 2,
       "lost.json: scenes[0].source: " + dir + "/gone.mkv: No such file or directory"},
      {"a clip that is not a video", {}, "render " + dir + "/broken.json -o " + earlier, 2,
       "broken.json: scenes[0].source: " + dir + "/broken.mkv: "},
      {"an unknown pattern", [&] {
         // Sources beginning with "pattern:" name a generated picture instead of a file; bars and
         // noise are accepted in other tests, stripes is not a known one.
         write(dir + "/stripes.json", R"({"home": "home", "format": {"width": 64, "height": 36},
             "scenes": [{"id": 4097, "source": "pattern:stripes"}], "effect": {"frames": 10}})");
       },
       "render " + dir + "/stripes.json -o " + earlier, 2, "stripes.json: scenes[0].source: unknown pattern"},
      {"a render the operator refuses", {}, "render " + dir + "/one.json -o " + earlier, 1,
       "nothing written, " + earlier + " left as it was", false},
  });
}

// An output that is no regular file is written as it is, not replaced by a rename.
TEST_F(Mo3BadInput, AnOutputLinkedToADeviceStaysTheLink) {
  const std::string out = dir + "/null.yuva";
  // Renaming a finished temporary file onto this path would replace the link itself by a regular
  // file. The checks on the link's type and target below would then fail.
  fs::create_symlink("/dev/null", out);
  const CommandRun r = mo3("render " + project + " --to 1 -o " + out);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(out));
  EXPECT_EQ(fs::read_symlink(out), "/dev/null");
  EXPECT_TRUE(partFiles(dir).empty());
}

TEST_F(Mo3BadInput, AFullDiskLeavesTheEarlierOutputAndSaysNothingWasWritten) {
  // Frames of 320 x 240 whose output outgrows the file size limit that stands in for
  // a full disk: writes past it fail with EFBIG.
  write(dir + "/big.json", R"({"home": "home", "format": {"width": 320, "height": 240},
      "scenes": [{"id": 4097, "source": "pattern:noise", "frames": 20}], "effect": {"frames": 20}})");
  // One process fails writing the output itself; with workers, the first worker
  // fails writing its block, and the parent says so.
  struct Output {
    const char* name;
    const char* jobs;
  };
  // The first two runs cover a raw and a container output written by one process, the third the
  // path through workers.
  for (const Output c : {Output{"out.yuva", "1"}, Output{"out.mkv", "1"}, Output{"out.mkv", "3"}}) {
    const char* name = c.name;
    SCOPED_TRACE(std::string(name) + " --jobs " + c.jobs);
    const std::string out = dir + "/" + name;
    write(out, "an earlier render");
    // The limit is set in a child so that it binds the program under test and not the test
    // process, which still has files to write.
    const pid_t child = fork();
    if (child == 0) {
      // By default SIGXFSZ kills a process that writes past the limit. An ignored signal stays
      // ignored across execl, so in mo3 the write returns an error that it can report.
      signal(SIGXFSZ, SIG_IGN);
      // One .yuva frame here takes 320 x 240 x 4 = 307200 bytes, so already the first frame goes
      // past 200000.
      const rlimit limit{200000, 200000};
      setrlimit(RLIMIT_FSIZE, &limit);
      const std::string err = dir + "/mo3.err";
      // Codes 126 and 127 mark a failure to redirect or to start the program, distinct from the 1
      // expected of mo3. _exit leaves without running the exit handlers or flushing the buffers
      // copied from the test process.
      if (!freopen(err.c_str(), "w", stderr)) _exit(126);
      const std::string big = dir + "/big.json";
      execl(MO3_BINARY_PATH, "mo3", "render", big.c_str(), "--jobs", c.jobs, "-o", out.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = readFile(dir + "/mo3.err");
    // Cuts out the last line with its newline. The search starts at size - 2 to step over the
    // final newline: in "a\nb\n" it finds index 1 and the cut starts at 2. With a single line
    // rfind gives npos, npos + 1 wraps to 0, and the whole text is kept.
    const std::string last = err.substr(err.rfind('\n', err.size() - 2) + 1);
    EXPECT_EQ(last.rfind("mo3: cannot ", 0), 0u) << err;
    // A single process names the output it was writing; with workers the message names the
    // worker's own .yuva block and its frames, even though the output is a .mkv.
    if (std::string(c.jobs) == "1")
      EXPECT_NE(last.find(out + ": File too large"), std::string::npos) << err;
    else
      EXPECT_NE(last.find(".yuva: File too large (the worker for frames 0 to 1)"), std::string::npos) << err;
    EXPECT_NE(last.find("; nothing written, " + out + " left as it was\n"), std::string::npos) << err;
    EXPECT_EQ(readFile(out), "an earlier render");
    EXPECT_TRUE(partFiles(dir).empty());
  }
}

TEST_F(Mo3BadInput, SigtermFinishesTheFileAndSigkillLeavesOnlyATemporaryOneTheNextRenderRemoves) {
  // Large frames and many of them, so that the render is still running when the signal comes.
  write(dir + "/long.json", R"({"home": "home", "format": {"width": 1280, "height": 720},
      "scenes": [{"id": 4097, "source": "pattern:bars", "frames": 400}], "effect": {"frames": 400}})");
  const std::string longProject = dir + "/long.json";
  const std::string out = dir + "/out.mkv";

  int status = 0;
  std::string said = renderUntilSignalled(longProject, out, SIGTERM, &status);
  ASSERT_FALSE(said.empty());
  // On SIGTERM mo3 must leave by itself with 143, which is 128 + 15, and not die from the signal;
  // that is what lets it complete the file first.
  ASSERT_TRUE(WIFEXITED(status)) << said;
  EXPECT_EQ(WEXITSTATUS(status), 143);
  EXPECT_NE(said.find("mo3: terminated; " + out + " holds "), std::string::npos) << said;
  const auto facts = probeVideo(out);
  ASSERT_FALSE(facts.empty()) << "a finished, readable file";
  // The frame count in the message is held against the frames counted in the file itself, since
  // how many were done by the time of the signal varies from run to run.
  EXPECT_NE(said.find("holds " + facts.at("nb_read_frames") + " frames from frame 0"), std::string::npos) << said;
  EXPECT_TRUE(partFiles(dir).empty());

  // Kept as the earlier output for the second half: SIGKILL cannot be caught, so nothing is
  // cleaned up, and the file is intact only if the render was writing elsewhere.
  const std::string finished = readFile(out);
  said = renderUntilSignalled(longProject, out, SIGKILL, &status);
  ASSERT_FALSE(said.empty());
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(readFile(out), finished) << "the killed render left the earlier file alone";
  EXPECT_EQ(partFiles(dir).size(), 1u);

  write(dir + "/short.json", R"({"home": "home", "format": {"width": 64, "height": 36},
      "scenes": [{"id": 4097, "source": "pattern:bars", "frames": 2}], "effect": {"frames": 2}})");
  // The same output path as the killed render, because it is the next render to that output which
  // has to clear away the leftover.
  const CommandRun r = mo3("render " + dir + "/short.json -o " + out);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(partFiles(dir).empty()) << "the stale temporary file of the killed render is gone";
  EXPECT_EQ(probeVideo(out).at("nb_read_frames"), "2");
}

TEST_F(Mo3BadInput, NumbersBeyondADoubleAndNonUtf8NamesGiveAnswersNotAborts) {
  // A double ends near 1.8e308, so 1e400 has no finite value. The three files put such a number in
  // a project field, in a nested keyframe and in a list, to check that the message gives the full
  // place each time.
  write(dir + "/huge-home.json", R"({"home": 1e400, "format": {"width": 64, "height": 36}, "effect": {"frames": 10}})");
  write(dir + "/huge-angle.json", R"({"layers": [{"sourceType": 4,
      "keyframes": [{"x": 1, "y": 1, "width": 2, "height": 2, "angle": -1e400}]}]})");
  write(dir + "/huge-list.json", R"({"layers": [], "gridStepX": [1, 2e999]})");
  expectRefusedAndUntouched({
      {"project", {}, "export " + dir + "/huge-home.json", 2, "huge-home.json: home: the number is too large"},
      {"composition", {}, "import " + project + " " + dir + "/huge-angle.json", 2,
       "huge-angle.json: layers[0].keyframes[0].angle: the number is too large"},
      {"in a list", {}, "import " + project + " " + dir + "/huge-list.json", 2,
       "huge-list.json: gridStepX[1]: the number is too large"},
  });

  // The documented hex form of a media name with one Latin-1 byte (0xE9) in its path.
  std::string record(224, '0');
  // 0xE9 followed by an ASCII dot is not valid UTF-8, so this name cannot stand as text in JSON
  // and has to travel in hex.
  const std::string head = "58547000", path = "2f696d616765706f6f6c2f636166e92e706e67";  // "/imagepool/caf\xe9.png"
  record.replace(0, head.size(), head);
  // Two digits make a byte: the record of 224 digits is 112 bytes, and digit 96 is byte 48, where
  // the path begins. The 38 digits replace 38 zeros, so the length stays the same.
  record.replace(96, path.size(), path);
  write(dir + "/latin1.json", R"({"layers": [{"sourceType": 2, "imageName": ")" + record +
                                  R"(", "keyframes": [{"x": 1, "y": 1, "width": 2, "height": 2}]}]})");
  ASSERT_EQ(mo3("import " + project + " " + dir + "/latin1.json").code, 0);
  const std::string first = readFile(settings);
  CommandRun r = mo3("export " + project);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string exported = readFile(dir + "/mo3.out");
  EXPECT_NE(exported.find("\"imageName\": \"" + record + "\""), std::string::npos) << exported;
  write(dir + "/again.json", exported);
  // With the file gone, the second import has to build it from the exported JSON alone, so equal
  // bytes mean that the export lost nothing.
  fs::remove(settings);
  ASSERT_EQ(mo3("import " + project + " " + dir + "/again.json").code, 0);
  EXPECT_EQ(readFile(settings), first);
}

// Stored positions are counted into list positions when a settings file is read:
// the largest numbers must neither overflow (the sanitizer builds abort on it) nor
// select anything.
TEST_F(Mo3BadInput, StoredPositionsAtTheLargestNumberSelectNothing) {
  write(dir + "/far.json", R"({"selectedLayer": 2147483647, "selectedKey": 2147483647, "layers": [
      {"sourceType": 4, "keyframes": [{"x": 1, "y": 1, "width": 2, "height": 2}]}]})");
  ASSERT_EQ(mo3("import " + project + " " + dir + "/far.json").code, 0);
  const CommandRun r = mo3("export " + project);
  ASSERT_EQ(r.code, 0) << r.err;
  // The number is kept as given and exported unchanged; it is not clamped to the one layer there
  // is.
  EXPECT_NE(readFile(dir + "/mo3.out").find("\"selectedLayer\": 2147483647"), std::string::npos);
  // Positions and move count sit exactly on the limits a script may use, 65535 either way and
  // 10000 moves, so the line must be accepted.
  write(dir + "/drag.txt", "drag 65535 65535 -65535 -65535 10000\n");
  const CommandRun edit = mo3("edit --headless --script " + dir + "/drag.txt " + project);
  EXPECT_NE(edit.code, 2) << edit.err;  // a script within the limits is taken
  EXPECT_EQ(edit.err.find("line 1"), std::string::npos) << edit.err;
}

TEST_F(Mo3BadInput, DeleteRemovesTheFileExportReadsAndSaysWhich) {
  // A storyboard effect has its file named after the handle, here 3, instead of a scene id.
  write(dir + "/sb.json", R"({"home": "home", "format": {"width": 64, "height": 36},
      "effect": {"frames": 10, "storyboard": true, "handle": 3}})");
  const std::string storyboardFile = dir + "/home/programs/montavo3/prefs/p0001_fx00000003.mo3";
  ASSERT_EQ(mo3("import " + dir + "/sb.json " + dir + "/comp.json").code, 0);
  struct Effect {
    const char* what;
    std::string project, file;
  };
  for (const Effect& c : {Effect{"scene", project, settings}, Effect{"storyboard", dir + "/sb.json", storyboardFile}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(fs::exists(c.file));
    CommandRun r = mo3("delete " + c.project);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "mo3: deleted " + c.file + "\n");
    EXPECT_FALSE(fs::exists(c.file));
    // Export must name the very path that delete reported, which shows that both commands work out
    // the same file for a project.
    r = mo3("export " + c.project);
    EXPECT_NE(r.err.find("no settings file " + c.file), std::string::npos) << r.err;

    // Deleting again is no error: the code stays 0 and only the message differs.
    r = mo3("delete " + c.project);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "mo3: no settings file " + c.file + "; nothing to delete\n");

    // A file that exists but cannot be removed (here a folder with something in it).
    write(c.file + "/inside", "x");
    // The settings path is now a folder with a file inside. Removing it fails even for root, which
    // a write-protected file would not ensure.
    r = mo3("delete " + c.project);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("mo3: cannot delete " + c.file), std::string::npos) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    // Would fail if delete ever removed folders with their contents.
    EXPECT_TRUE(fs::exists(c.file + "/inside"));
  }
}

TEST_F(Mo3BadInput, LimitsAreCheckedWhenAFileIsReadWithOneLine) {
  // One more than the largest width allowed, 8191.
  write(dir + "/wide.json", R"({"format": {"width": 8192, "height": 36}, "effect": {"frames": 10}})");
  // 17 << 20 is 17825792 characters, past the 16777216 bytes of 16 MiB. The file also has an
  // unknown field, but the size is what must be reported, both when it is read as a composition
  // and as a project.
  write(dir + "/big.json", "{\"layers\": [], \"x\": \"" + std::string(17u << 20, 'a') + "\"}");
  // 2000000000 still fits a signed 32-bit number, so it is the limit on repeats that has to refuse
  // it; the drag below uses a number that does not fit.
  write(dir + "/burst.txt", "key Enter x2000000000\n");
  write(dir + "/drag.txt", "drag 0 0 99999999999 99999999999\n");
  write(dir + "/moves.txt", "drag 0 0 10 10 0\n");
  // The table calls file_size on big.json while it is being built, so the files must be written
  // before this call.
  expectRefusedAndUntouched({
      {"frame wider than the host makes", {}, "render " + dir + "/wide.json -o " + dir + "/o.yuva", 2,
       "wide.json: format.width: out of range (16 to 8191)"},
      {"composition file too large", {}, "import " + project + " " + dir + "/big.json", 2,
       "big.json: " + std::to_string(fs::file_size(dir + "/big.json")) + " bytes, larger than the 16 MiB"},
      {"project file too large", {}, "export " + dir + "/big.json", 2, "larger than the 16 MiB"},
      {"key burst", {}, "edit --headless --script " + dir + "/burst.txt " + project, 2,
       "line 1: repeat as xN (1 to 10000)"},
      {"drag far away", {}, "edit --headless --script " + dir + "/drag.txt " + project, 2,
       "line 1: 99999999999 is beyond the positions a script can give (-65535 to 65535)"},
      {"drag of no moves", {}, "edit --headless --script " + dir + "/moves.txt " + project, 2,
       "line 1: moves of a drag (1 to 10000)"},
      {"screen too small", {}, "edit --headless --screen 300x200 " + project, 2,
       "a screen size WxH from 320x200 to 8192x8192"},
      {"screen not a size", {}, "edit --headless --screen 1920 " + project, 2,
       "a screen size WxH from 320x200 to 8192x8192"},
  });
}

TEST_F(Mo3BadInput, AStillLargerThanTheLimitIsLeftOutWithOneWarningInsteadOfGigabytes) {
  struct Picture {
    const char* size;
    std::string reason;
  };
  // Two separate limits: 9000 x 9000 is 81 million pixels, while 8200 x 16 is just 131200 and
  // passes any check by area, yet is wider than 8192.
  const Picture pictures[] = {
      {"9000x9000", "Picture size 9000x9000 exceeds"},  // refused by its area while probing
      {"8200x16", "a picture of 8200x16, larger than 8192x8192"},  // refused by its width
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.size);
    ASSERT_TRUE(makeMedia(dir + "/home/imagepool/large.png", std::string("color=c=red:s=") + p.size));
    write(dir + "/comp.json", R"({"layers": [
        {"sourceType": 2, "imageName": {"path": "/imagepool/large.png"},
         "keyframes": [{"x": 8, "y": 8, "width": 16, "height": 8}]}]})");
    ASSERT_EQ(mo3("import " + project + " " + dir + "/comp.json").code, 0);
    const CommandRun r = mo3("render " + project + " --to 1 -o " + dir + "/o.yuva");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.rfind("mo3: warning: layers[0].imageName: " + dir + "/home/imagepool/large.png cannot be read: " +
                              p.reason,
                          0),
              0u)
        << r.err;
    // Searches from the end of the first line on. Two frames are rendered, so a warning given per
    // frame would show up here.
    EXPECT_EQ(r.err.find("large.png", r.err.find('\n')), std::string::npos) << "said once: " << r.err;
    // Frames 0 and 1 of 64 x 36 pixels at 4 bytes each, 18432 bytes: the output is complete
    // although the layer's picture was left out.
    EXPECT_EQ(readFile(dir + "/o.yuva").size(), 2u * 64 * 36 * 4);
  }
}

TEST_F(Mo3BadInput, ARenderSaysWhenTheActiveSceneHasNoComposition) {
  // The setup imported a composition for scene 4097 only, so making 4098 active leaves the render
  // without a settings file.
  write(dir + "/other.json", R"({"home": "home", "format": {"width": 64, "height": 36},
      "scenes": [{"id": 4097, "source": "clip.mkv"}, {"id": 4098, "source": "pattern:bars", "frames": 20}],
      "activeScene": 4098, "effect": {"frames": 10}})");
  const CommandRun r = mo3("render " + dir + "/other.json --to 0 -o " + dir + "/o.yuva");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("mo3: warning: scene 4098 has no composition (no settings file " + dir +
                       "/home/programs/montavo3/prefs/00001002_gl.mo3); rendering the background alone\n"),
            std::string::npos)
      << r.err;
}

TEST_F(Mo3BadInput, CommandLineMistakesGetMessagesAPersonReads) {
  // Holds a valid output, so in the cases that append to it the frame option is the one thing
  // wrong.
  const std::string render = "render " + project + " -o " + dir + "/o.yuva";
  expectRefusedAndUntouched({
      {"unknown command", {}, "foo", 2, "mo3: unknown command 'foo': the commands are info, export"},
      {"no command", {}, "", 2, "mo3: no command given: the commands are info"},
      {"negative --from", {}, render + " --from -3", 2,
       "mo3: --from: must be a frame number from 0 to 2147483647, not '-3'"},
      {"--from not a number", {}, render + " --from abc", 2, "--from: must be a frame number"},
      {"--to beyond 32 bits", {}, render + " --to 99999999999", 2, "--to: must be a frame number"},
      {"missing output", {}, "render " + project, 2, "mo3: --output is required"},
  });
}

}  // namespace
