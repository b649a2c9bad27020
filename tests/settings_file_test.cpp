// The settings file: exact sizes, the round trip, older versions, corrections,
// damaged files and safe replacement.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "core/session.h"
#include "format/byte_io.h"
#include "format/fields.h"
#include "format/settings_codec.h"
#include "format/settings_path.h"
#include "model/layers.h"
#include "montavo3.h"
#include "settings/settings_file.h"
#include "support/composition_fixture.h"
#include "support/test_home.h"

namespace {

// Each test fills the shared testState, lets saveSettings write it to a file in a new home folder,
// and checks either the raw bytes or what loadSettings rebuilds from them. Damaged and older files
// are made by patching saved bytes or with versionOneFile, and go in through writeHomeFile under
// the composition's own settingsPath, so loadSettings finds them where a save would have put them.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    useFrame(720, 576, 100);
    // saveSettings doesn't make this folder: with it gone a save answers -1, as
    // FailedSaveLeavesThePreviousFile shows. Without this line the saving tests would stop at
    // their first save.
    std::filesystem::create_directories(hostSession().kvhome + "/programs/montavo3/prefs");
    applyDefaultOptions(&testState.composition);
  }
  void TearDown() override { resetOperatorState(&testState); }

  std::string file() const { return settingsFilePath(testState.composition); }

  // saveSettings' answer for a user other than root, who may write any file: run as
  // root, the save is made by a child process that has become an unprivileged user
  // for whom the settings folder is open. `skipped` says why when that cannot be.
  int32_t saveAsAnotherUser(std::string* skipped) const {
    // Permission bits already bind a user other than root, so no child is needed and the save runs
    // in this process.
    if (geteuid() != 0) return saveSettings(&testState);
    constexpr uid_t kNobody = 65534;
    const std::filesystem::path prefs = std::filesystem::path(file()).parent_path();
    chmod(prefs.c_str(), 0777);
    // Reaching the file takes search permission on each folder above it, so every one from the
    // parent of prefs up to and including testFolder() is opened. The loop ends only because
    // testFolder() is an ancestor of the file.
    for (std::filesystem::path p = prefs.parent_path(); p != std::filesystem::path(testFolder()).parent_path();
         p = p.parent_path())
      chmod(p.c_str(), 0755);
    const pid_t child = fork();
    if (child == 0) {
      // The group has to change first: once the user id is given up, the process may no longer
      // change its group.
      if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
      // After setuid the real user id is the unprivileged one too, and that is the id access()
      // tests. A closed folder is told apart here, since it would otherwise look like a refused
      // save.
      if (access(prefs.c_str(), W_OK | X_OK) != 0) _exit(4);
      // An exit status can't carry -1, so the answer is shifted by one: -1 leaves as 0 and 0
      // leaves as 1, clear of the codes 3 and 4 above. _exit ends the child without running the
      // exit handlers or flushing the output buffers it inherited from the test program.
      _exit(saveSettings(&testState) + 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
      *skipped = "no child process to save as an unprivileged user";
      return -1;
    }
    if (WEXITSTATUS(status) == 3) *skipped = "root cannot become an unprivileged user here";
    if (WEXITSTATUS(status) == 4) *skipped = "the temporary folder is closed to unprivileged users";
    // Undoes the shift: status 0 gives -1 and status 1 gives 0. For statuses 3 and 4 the number
    // means nothing, so callers look at `skipped` first.
    return WEXITSTATUS(status) - 1;
  }
  std::string bytes() const { return readFile(file()); }
};

TEST_F(SettingsFile, SizesOfHeaderLayerAndKeyRecords) {
  // The 4 added here is the layer count that closes the header, at offset 312; the 4 added to a
  // layer is its key count, at offset 2432 of the layer. Keys follow their layer directly and have
  // no count of their own.
  EXPECT_EQ(recordBytes(compositionFields(), 8) + 4, 316u);
  EXPECT_EQ(recordBytes(layerFields(), 8) + 4, 2436u);
  EXPECT_EQ(recordBytes(keyFields(), 8), 60u);

  ASSERT_EQ(saveSettings(&testState), 0);
  EXPECT_EQ(bytes().size(), 316u);
  addLayer(kSourceClip, 1);
  addLayer(kSourceColour, 3);
  ASSERT_EQ(saveSettings(&testState), 0);
  // One key for the first layer and three for the second: 316 + 4872 + 240 = 5428 bytes.
  EXPECT_EQ(bytes().size(), 316u + 2 * 2436u + 4 * 60u);
  EXPECT_EQ(file(), hostSession().kvhome + "/programs/montavo3/prefs/00001001_gl.mo3");
}

TEST_F(SettingsFile, RoundTripKeepsEveryFieldAndTheSelection) {
  Layer* a = addLayer(kSourceText, 2);
  Layer* b = addLayer(kSourceStill, 3);
  xcscpy(a->captionText, u"Hello, Welt");
  a->borderOn = 1;
  a->borderWidth = 7;
  auto* key = reinterpret_cast<Keyframe*>(lstGetNth(&b->keyframes, 3));
  key->angle = 123.456;
  key->cropLeft = 4;
  testState.composition.gridStepX = 33;
  testState.composition.currentLayer = b;
  testState.composition.currentKeyframe = key;
  ASSERT_EQ(saveSettings(&testState), 0);
  const std::string first = bytes();

  // Clearing the value in memory makes sure that the 33 expected below comes from the file.
  testState.composition.gridStepX = 0;
  ASSERT_EQ(loadSettings(&testState), 0);
  const Composition& c = testState.composition;
  ASSERT_EQ(lstCount(&c.layers), 2);
  EXPECT_EQ(c.gridStepX, 33);
  // Loading builds the layers anew, so they are fetched again by position and the pointers a, b
  // and key are not used after the load. The selection must point into the new lists.
  auto* la = reinterpret_cast<Layer*>(lstGetNth(&c.layers, 1));
  EXPECT_EQ(std::u16string(la->captionText), u"Hello, Welt");
  EXPECT_EQ(la->borderWidth, 7);
  auto* lb = reinterpret_cast<Layer*>(lstGetNth(&c.layers, 2));
  EXPECT_EQ(c.currentLayer, lb);
  auto* kb = reinterpret_cast<Keyframe*>(lstGetNth(&lb->keyframes, 3));
  EXPECT_EQ(c.currentKeyframe, kb);
  EXPECT_EQ(c.currentFrame, kb->frame);
  EXPECT_DOUBLE_EQ(kb->angle, 123.456);
  EXPECT_EQ(kb->cropLeft, 4);
  EXPECT_EQ(lb->path, nullptr);

  ASSERT_EQ(saveSettings(&testState), 0);
  // Saving what was just loaded must give the same bytes, which also covers the stored fields that
  // have no expectation of their own above.
  EXPECT_EQ(bytes(), first);
}

// A border or shadow that is switched on with size 0 comes back with size 1, and a layer with
// screen blending comes back with its border off. Layers are checked in the order they were added.
TEST_F(SettingsFile, LoadCorrections) {
  Layer* border = addLayer(kSourceColour, 1);
  border->borderOn = 1;
  border->borderWidth = 0;
  Layer* shadow = addLayer(kSourceColour, 1);
  shadow->shadowOn = 1;
  shadow->shadowDistance = 0;
  Layer* screen = addLayer(kSourceColour, 1);
  screen->screenBlend = 1;
  screen->borderOn = 1;
  ASSERT_EQ(saveSettings(&testState), 0);
  ASSERT_EQ(loadSettings(&testState), 0);
  EXPECT_EQ(reinterpret_cast<Layer*>(lstGetNth(&testState.composition.layers, 1))->borderWidth, 1);
  EXPECT_EQ(reinterpret_cast<Layer*>(lstGetNth(&testState.composition.layers, 2))->shadowDistance,
            1);
  EXPECT_EQ(reinterpret_cast<Layer*>(lstGetNth(&testState.composition.layers, 3))->borderOn, 0);
}

TEST_F(SettingsFile, SelectionPositions) {
  addLayer(kSourceColour, 2);
  addLayer(kSourceColour, 2);
  // Nothing selected: the layer count is stored, and loading selects nothing.
  ASSERT_EQ(saveSettings(&testState), 0);
  // Offset 44 holds the selected layer's position counted from 0, and offset 48 the key's. With
  // two layers the valid positions are 0 and 1, so 2 can stand for no selection.
  EXPECT_EQ(getLE32(reinterpret_cast<const uint8_t*>(bytes().data()) + 44), 2u);
  ASSERT_EQ(loadSettings(&testState), 0);
  EXPECT_EQ(testState.composition.currentLayer, nullptr);
  EXPECT_EQ(testState.composition.currentKeyframe, nullptr);
  EXPECT_EQ(testState.composition.currentFrame, 0);

  // A stored key past the end selects the layer's first key.
  std::string raw = bytes();
  // Position 1 is the second layer, which lstGetNth, counting from 1, calls 2. Key position 9 lies
  // past its two keys.
  putLE32(reinterpret_cast<uint8_t*>(raw.data()) + 44, 1);
  putLE32(reinterpret_cast<uint8_t*>(raw.data()) + 48, 9);
  writeHomeFile(testState.composition.settingsPath, raw);
  ASSERT_EQ(loadSettings(&testState), 0);
  Layer* second = reinterpret_cast<Layer*>(lstGetNth(&testState.composition.layers, 2));
  EXPECT_EQ(testState.composition.currentLayer, second);
  EXPECT_EQ(testState.composition.currentKeyframe,
            reinterpret_cast<Keyframe*>(lstFirst(&second->keyframes)));
}

// A version-1 file written by hand: no grid fields, no selection, no
// captionFitWidth, captionWidthPercent, shadowBlur .. showPicture, shadowFollowsOpacity
// or screenBlend.
std::string versionOneFile(int softEdge) {
  ByteWriter w;
  w.le(1, 4);           // formatVersion
  w.le(0xABCD, 4);      // compositionId
  w.le(4, 4);           // backgroundType: colour
  w.le(2, 4);           // backgroundFit
  w.le(50, 4);          // tileScale
  // Written as 16 bits, 0xFFFF must be read back with its sign, as -1.
  w.le(0xFFFF, 2);      // panX -1
  w.le(0xFFFF, 2);      // panY -1
  w.le(0, 4);           // backgroundClipId
  // Four fields left at zero, 232 bytes in all. They bring the version-1 header to 268 bytes
  // including the layer count, against 316 in version 8.
  w.bytes.resize(w.bytes.size() + 112 + 4 + 112 + 4, 0);
  w.le(0x108080FF, 4);  // backgroundColour
  w.le(1, 4);           // one layer
  const size_t layerBytes = recordBytes(layerFields(), 1);
  const size_t start = w.bytes.size();
  w.bytes.resize(start + layerBytes, 0);
  // The source type is the second field of the layer record, 4 bytes in; the other fields stay
  // zero except softEdge.
  putLE32(w.bytes.data() + start + 4, kSourceColour);
  // softEdge sits after borderImageChosen and borderWidth.
  size_t at = 0;
  // Adds up the sizes of the fields before softEdge. Fields newer than version 1 take no room in
  // this record, so counting them would put the value too far along.
  for (const FieldDef& f : layerFields()) {
    if (f.since > 1) continue;
    if (std::strcmp(f.name, "softEdge") == 0) break;
    at += fieldBytes(f);
  }
  putLE32(w.bytes.data() + start + at, static_cast<uint32_t>(softEdge));
  w.le(2, 4);  // two keys
  // Each key is 4 + 2 + 2 + 4 + 48 = 60 bytes, the same as in version 8. The keys differ in x (100
  // and 101) and frame (0 and 50), so a test can tell which one it reads.
  for (int k = 0; k < 2; ++k) {
    w.le(1, 4);
    w.le(100 + k, 2);
    w.le(200, 2);
    w.le(k * 50, 4);
    w.bytes.resize(w.bytes.size() + 48, 0);
  }
  return std::string(w.bytes.begin(), w.bytes.end());
}

TEST_F(SettingsFile, VersionOneFileTakesTheDefaultsOfLaterFields) {
  testState.composition.editMode = 5;
  writeHomeFile(testState.composition.settingsPath, versionOneFile(12));
  ASSERT_EQ(loadSettings(&testState), 0);
  const Composition& c = testState.composition;
  EXPECT_EQ(c.formatVersion, 1u);
  // 100 is the effect length that SetUp passes to useFrame; the version-1 file stores none.
  EXPECT_EQ(c.storedEffectFrames, 100u);  // the current length: nothing to adapt
  EXPECT_EQ(c.fastPreview, 1);
  EXPECT_EQ(c.gridStepX, 10);
  EXPECT_EQ(c.angleStep, 10);
  EXPECT_EQ(c.editMode, 5);  // left as it was
  EXPECT_EQ(c.compositionId, 0xABCDu);
  EXPECT_EQ(c.tileScale, 50u);
  EXPECT_EQ(c.panX, -1);
  ASSERT_EQ(lstCount(&c.layers), 1);
  const auto* layer = reinterpret_cast<Layer*>(lstFirst(&c.layers));
  EXPECT_EQ(layer->sourceType, kSourceColour);
  EXPECT_EQ(layer->captionFitWidth, 0);
  EXPECT_EQ(layer->captionWidthPercent, 100);
  // shadowBlur has no fixed default for old files: it takes the softEdge read from the same layer,
  // so 12 here and 7 in the version-0 test.
  EXPECT_EQ(layer->shadowBlur, 12);  // the layer's soft edge
  EXPECT_EQ(layer->showPicture, 1);
  EXPECT_EQ(layer->shadowFollowsOpacity, 1);
  EXPECT_EQ(layer->screenBlend, 0);
  ASSERT_EQ(lstCount(&layer->keyframes), 2);
  // With no stored selection in the file, the first layer and its first key become current.
  EXPECT_EQ(c.currentLayer, layer);
  EXPECT_EQ(c.currentKeyframe, reinterpret_cast<Keyframe*>(lstFirst(&layer->keyframes)));
  EXPECT_EQ(c.currentKeyframe->x, 100);
}

// Files of version 0 came before the version number meant anything: they hold the
// fields of version 1 and are read as such.
TEST_F(SettingsFile, VersionZeroFileIsReadAsVersionOne) {
  std::string raw = versionOneFile(7);
  // The version is the first field of the file, so overwriting four bytes turns the version-1 file
  // into one of version 0 and leaves the rest unchanged.
  putLE32(reinterpret_cast<uint8_t*>(raw.data()), 0);
  writeHomeFile(testState.composition.settingsPath, raw);
  const int errors = hostSession().errorsLogged;
  ASSERT_EQ(loadSettings(&testState), 0);
  EXPECT_EQ(hostSession().errorsLogged, errors);
  const Composition& c = testState.composition;
  EXPECT_EQ(c.compositionId, 0xABCDu);
  EXPECT_EQ(c.backgroundType, 4);
  EXPECT_EQ(c.tileScale, 50u);
  EXPECT_EQ(c.panY, -1);
  EXPECT_EQ(c.backgroundColour, 0x108080FFu);
  EXPECT_EQ(c.gridStepX, 10);
  ASSERT_EQ(lstCount(&c.layers), 1);
  const auto* layer = reinterpret_cast<Layer*>(lstFirst(&c.layers));
  EXPECT_EQ(layer->sourceType, kSourceColour);
  EXPECT_EQ(layer->shadowBlur, 7);  // the layer's soft edge
  EXPECT_EQ(layer->captionWidthPercent, 100);
  EXPECT_EQ(layer->showPicture, 1);
  ASSERT_EQ(lstCount(&layer->keyframes), 2);
  const auto* second = reinterpret_cast<Keyframe*>(lstGetNth(&layer->keyframes, 2));
  EXPECT_EQ(second->x, 101);
  EXPECT_EQ(second->y, 200);
  EXPECT_EQ(second->frame, 50);
}

// Damage counts as a successful load with an answer of 0; only the error log tells of it. Layers
// that were still readable before the damaged place are not kept either.
TEST_F(SettingsFile, DamagedFilesLoadAsAnEmptyCompositionWithDefaults) {
  for (int i = 0; i < 3; ++i) addLayer(kSourceColour, 2);
  testState.composition.gridOn = 1;
  ASSERT_EQ(saveSettings(&testState), 0);
  const std::string good = bytes();

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string hugeLayers = good;
  // The header's layer count. Read as a signed number it would be -1, so the reader has to refuse
  // it whichever way it looks at it.
  putLE32(reinterpret_cast<uint8_t*>(hugeLayers.data()) + 312, 0xFFFFFFFF);
  std::string hugeKeys = good;
  // The first layer's key count, at offset 2748. Times 60 bytes a key it passes 32 bits, so a size
  // check done in 32 bits could wrap round and let it through.
  putLE32(reinterpret_cast<uint8_t*>(hugeKeys.data()) + 316 + 2432, 0x7FFFFFFF);
  const Case cases[] = {
      {"cut inside the third layer", good.substr(0, 316 + 2 * (2436 + 120) + 1000)},
      {"cut inside a key", good.substr(0, good.size() - 10)},
      {"cut inside the header", good.substr(0, 100)},
      {"three bytes", good.substr(0, 3)},
      {"layer count beyond the file", hugeLayers},
      {"key count beyond the file", hugeKeys},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeHomeFile(testState.composition.settingsPath, c.bytes);
    // Set just before each load, because a failed load must leave editMode alone while it resets
    // the stored options. On the first pass the three layers and gridOn are still in memory too,
    // so the checks below also show that the old composition is dropped.
    testState.composition.editMode = 4;
    const int errorsBefore = hostSession().errorsLogged;
    ASSERT_EQ(loadSettings(&testState), 0);
    EXPECT_EQ(lstCount(&testState.composition.layers), 0);
    EXPECT_EQ(testState.composition.gridOn, 0);
    EXPECT_EQ(testState.composition.backgroundType, kBackgroundClip);
    EXPECT_EQ(testState.composition.backgroundClipId, 0x1001);
    EXPECT_EQ(testState.composition.editMode, 4);
    EXPECT_EQ(testState.composition.currentLayer, nullptr);
    EXPECT_GT(hostSession().errorsLogged, errorsBefore);
  }
}

TEST_F(SettingsFile, MissingFileGivesDefaultsForSceneAndStoryboardUse) {
  ASSERT_EQ(loadSettings(&testState), 0);
  EXPECT_EQ(testState.composition.backgroundType, kBackgroundClip);
  EXPECT_EQ(testState.composition.backgroundClipId, 0x1001);
  EXPECT_EQ(testState.composition.backgroundColour, 0x108080FFu);
  // storyboardUse picks the default background: the host's video with clip id 0 when set,
  // otherwise the clip 0x1001.
  testState.composition.storyboardUse = 1;
  ASSERT_EQ(loadSettings(&testState), 0);
  EXPECT_EQ(testState.composition.backgroundType, kBackgroundHostVideo);
  EXPECT_EQ(testState.composition.backgroundClipId, 0);
}

TEST_F(SettingsFile, TextsFromAFileAreAlwaysTerminated) {
  addLayer(kSourceText, 1);
  ASSERT_EQ(saveSettings(&testState), 0);
  std::string raw = bytes();
  size_t at = 316;
  for (const FieldDef& f : layerFields()) {
    if (std::strcmp(f.name, "captionText") == 0) break;
    at += fieldBytes(f);
  }
  // Fills all 402 bytes, 201 characters of 16 bits, with 'A' so that the file holds no terminator.
  // The loader has to give up the last character for one, which leaves 200.
  for (size_t i = 0; i < 402; i += 2) raw[at + i] = 'A', raw[at + i + 1] = 0;
  writeHomeFile(testState.composition.settingsPath, raw);
  ASSERT_EQ(loadSettings(&testState), 0);
  const auto* layer = reinterpret_cast<Layer*>(lstFirst(&testState.composition.layers));
  EXPECT_EQ(xcslen(layer->captionText), 200u);
}

TEST_F(SettingsFile, VersionAboveEightReadsAsEight) {
  addLayer(kSourceColour, 1);
  ASSERT_EQ(saveSettings(&testState), 0);
  std::string raw = bytes();
  // Only the number changes; the records keep the version-8 layout, so the layer can be found only
  // if 9 is read with that layout.
  putLE32(reinterpret_cast<uint8_t*>(raw.data()), 9);
  writeHomeFile(testState.composition.settingsPath, raw);
  ASSERT_EQ(loadSettings(&testState), 0);
  EXPECT_EQ(lstCount(&testState.composition.layers), 1);
}

TEST_F(SettingsFile, ReadOnlyFileIsLoadedAndNotReplaced) {
  addLayer(kSourceColour, 1);
  ASSERT_EQ(saveSettings(&testState), 0);
  const std::string saved = bytes();
  ASSERT_EQ(chmod(file().c_str(), 0444), 0);
  ASSERT_EQ(loadSettings(&testState), 0);
  EXPECT_EQ(lstCount(&testState.composition.layers), 1);
  // The extra layer makes the composition differ from the file, so a save that went through would
  // show in the bytes.
  addLayer(kSourceColour, 1);
  std::string skipped;
  const int32_t answer = saveAsAnotherUser(&skipped);
  if (!skipped.empty()) GTEST_SKIP() << "a write-protected file is not replaced: untried, " << skipped;
  // Replacing a file by renaming another over it needs write permission on the folder, not on the
  // file. Mode 0444 would therefore not stop such a save by itself; saveSettings has to respect it
  // and answer -1.
  EXPECT_EQ(answer, -1);
  EXPECT_EQ(bytes(), saved);
}

TEST_F(SettingsFile, FailedSaveLeavesThePreviousFile) {
  addLayer(kSourceColour, 1);
  ASSERT_EQ(saveSettings(&testState), 0);
  const std::string saved = bytes();
  // The folder is moved away while the file is open elsewhere: no new file can be
  // made beside the old one, and the old one must come back untouched.
  const std::string prefs = hostSession().kvhome + "/programs/montavo3/prefs";
  std::filesystem::rename(prefs, prefs + ".away");
  addLayer(kSourceColour, 1);
  EXPECT_EQ(saveSettings(&testState), -1);
  // The folder must be back in place before bytes() reads, since file() still gives the path
  // inside it.
  std::filesystem::rename(prefs + ".away", prefs);
  EXPECT_EQ(bytes(), saved);
  // No temporary files are left behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(prefs)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsFile, NoHomeOrNoNameMeansNoFile) {
  // An empty settingsPath makes a save fail, while a load still answers 0 and empties the
  // composition, just as it does for a damaged file.
  testState.composition.settingsPath[0] = 0;
  EXPECT_EQ(saveSettings(&testState), -1);
  addLayer(kSourceColour, 1);
  ASSERT_EQ(loadSettings(&testState), 0);
  EXPECT_EQ(lstCount(&testState.composition.layers), 0);
}

}  // namespace
