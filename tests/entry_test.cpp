// The module's boundary: exactly two exported symbols, the tag list, and the
// dispatch of every action code through the loaded module.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "core/session.h"
#include "host/op.h"
#include "operator.h"
#include "support/test_home.h"

namespace {

// Collects the third field of each nm line, the symbol name. A line with fewer than three fields
// is skipped. If popen fails the set stays empty, so the comparison with the two expected names
// fails instead of passing by accident.
std::set<std::string> definedDynamicSymbols(const std::string& module) {
  std::set<std::string> names;
  const std::string command = "nm -D --defined-only " + module;
  FILE* p = popen(command.c_str(), "r");
  char line[512];
  while (p && std::fgets(line, sizeof line, p)) {
    char address[64], type[8], name[400];
    // Each width is one less than its buffer, 399 for name[400], which leaves room for the
    // terminating null.
    if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3) names.insert(name);
  }
  if (p) pclose(p);
  return names;
}

TEST(ModuleBoundary, ExportsExactlyTheTwoEntryPoints) {
  const auto names = definedDynamicSymbols(MO3_MODULE_PATH);
  EXPECT_EQ(names, (std::set<std::string>{"GetOperatorInfo", "OperatorAction"}));
}

class LoadedModule : public ::testing::Test {
 protected:
  void SetUp() override {
    home = freshTestHome();
    handle = dlopen(MO3_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    info = reinterpret_cast<const OperatorTag* (*)()>(dlsym(handle, "GetOperatorInfo"));
    action = reinterpret_cast<int32_t (*)(const OperatorContext*)>(dlsym(handle, "OperatorAction"));
    // A missing symbol stops the test here, before a null function pointer could be called.
    ASSERT_TRUE(info && action);
    // The same handle that context() puts in each record and settingsFile() uses for the file
    // name.
    hostSession().effect.handle = 7;
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the handle can still be
    // null here.
    if (handle) dlclose(handle);
  }
  // Builds a record for an effect of 200 fields, which is 100 frames. Clearing the bytes first
  // leaves the members not set here at zero. Tests change single members of the copy they get
  // back.
  OperatorContext context(uint16_t code) const {
    OperatorContext c;
    std::memset(&c, 0, sizeof c);
    c.action = code;
    c.lengthFields = 200;
    c.operatorHandle = 7;
    c.sceneField = 1;
    return c;
  }
  std::string settingsFile() const {
    return home + opGetCustomPrefsName(7, "/programs/montavo3/prefs/", ".mo3", 0);
  }

  std::string home;
  void* handle = nullptr;
  const OperatorTag* (*info)() = nullptr;
  int32_t (*action)(const OperatorContext*) = nullptr;
};

TEST_F(LoadedModule, TagListInOrder) {
  const OperatorTag* t = info();
  EXPECT_EQ(t, info());  // a fixed list
  const uint32_t tags[] = {0x4F504500, 0x4F504501, 0x4F504510, 0x4F504503,
                           0x4F50450D, 0x4F50450E, 0x4F504504, 0};
  // The loop includes the closing 0 at index 7. A wrong tag ends the test at once, so the values
  // below are not read, or followed as addresses, from a list of another shape.
  for (size_t i = 0; i < std::size(tags); ++i) ASSERT_EQ(t[i].tag, tags[i]) << i;
  EXPECT_EQ(t[0].value, 0x00401028u);
  EXPECT_EQ(t[1].value, 1u);
  EXPECT_GT(std::strlen(reinterpret_cast<const char*>(t[2].value)), 0u);
  // This value is a function address and must equal the one dlsym found for OperatorAction.
  EXPECT_EQ(reinterpret_cast<void*>(t[3].value), reinterpret_cast<void*>(action));
  EXPECT_EQ(t[4].value, 2u);
  EXPECT_EQ(t[5].value, 2u);
  const auto* version = reinterpret_cast<const uint8_t*>(t[6].value);
  uint16_t major, minor;
  uint32_t build;
  // The value is the address of an eight-byte block: two 16-bit numbers, then a 32-bit one at
  // offset 4. Copying the bytes out makes no demand on the block's alignment.
  std::memcpy(&major, version, 2);
  std::memcpy(&minor, version + 2, 2);
  std::memcpy(&build, version + 4, 4);
  EXPECT_EQ(major, 4);
  EXPECT_EQ(minor, 11);
  EXPECT_EQ(build, 3u);
  EXPECT_EQ(t[7].value, 0u);
}

TEST_F(LoadedModule, UnknownCodesAndCodeFiveDoNothing) {
  // Known contents are put in place first, so a code that rewrote or removed the file would show.
  writeHomeFile(opGetCustomPrefsName(7, "/programs/montavo3/prefs/", ".mo3", 0), "keep");
  const int screen = hostSession().currentScreen;
  for (uint16_t code : {0, 5, 8, 99, 0xFFFF}) {
    const OperatorContext c = context(code);
    EXPECT_EQ(action(&c), 0) << code;
  }
  EXPECT_EQ(readFile(settingsFile()), "keep");
  EXPECT_EQ(hostSession().currentScreen, screen);
  EXPECT_EQ(hostSession().liveImages, 0);
}

TEST_F(LoadedModule, DeleteSettingsRemovesOnlyThisInstancesFile) {
  writeHomeFile(opGetCustomPrefsName(7, "/programs/montavo3/prefs/", ".mo3", 0), "mine");
  writeHomeFile(opGetCustomPrefsName(7, "/programs/montavo3/prefs/", ".mo3.recovery", 0), "recent");
  // The name differs from the first one only in the handle, 8 instead of 7, so a deletion that
  // ignored the handle would be caught.
  writeHomeFile(opGetCustomPrefsName(8, "/programs/montavo3/prefs/", ".mo3", 0), "other");
  const OperatorContext c = context(kActionDeleteSettings);
  EXPECT_EQ(action(&c), 0);
  EXPECT_FALSE(std::filesystem::exists(settingsFile()));
  EXPECT_FALSE(std::filesystem::exists(settingsFile() + ".recovery"));
  EXPECT_EQ(readFile(home + opGetCustomPrefsName(8, "/programs/montavo3/prefs/", ".mo3", 0)), "other");
  EXPECT_EQ(action(&c), 0);  // already gone: no error

  OperatorContext nameless = context(kActionDeleteSettings);
  nameless.operatorHandle = 0;  // the host gives no name
  EXPECT_EQ(action(&nameless), 0);
}

TEST_F(LoadedModule, FailedEditRestoresTheScreenAndLeavesTheEditorClosed) {
  hostSession().currentScreen = 42;
  hostSession().currentScreenMode = 3;
  OperatorContext edit = context(kActionEdit);
  edit.lengthFields = 2;  // one frame: too short to edit
  EXPECT_EQ(action(&edit), -1);
  EXPECT_EQ(hostSession().currentScreen, 42);
  EXPECT_EQ(hostSession().currentScreenMode, 3);
  EXPECT_EQ(hostSession().keepRenderedResultCalls, 0);
  EXPECT_EQ(hostSession().liveImages, 0);
  // Runs on the same loaded module right after the failed edit, so it meets whatever state that
  // edit left behind.
  const OperatorContext reset = context(kActionReset);
  EXPECT_EQ(action(&reset), 0);
}

TEST_F(LoadedModule, NullContextFails) { EXPECT_EQ(action(nullptr), -1); }

}  // namespace
