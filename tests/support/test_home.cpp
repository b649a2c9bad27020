#include "support/test_home.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/session.h"
#include "entry/actions.h"

namespace fs = std::filesystem;

OperatorState& testState = operatorState();

namespace {

std::string gTestFolder;  // empty between tests

// Removes the test's folder when the test ends, whatever its outcome.
class TestFolderCleanup : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (gTestFolder.empty()) return;
    std::error_code ec;
    fs::remove_all(gTestFolder, ec);
    EXPECT_FALSE(ec) << "cannot remove " << gTestFolder << ": " << ec.message();
    gTestFolder.clear();
  }
};

// Registered before gtest's main runs a test; gtest owns and deletes the listener.
[[maybe_unused]] const bool gCleanupRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestFolderCleanup);
  return true;
}();

// A new folder named `prefix` and six unique characters inside `parent`; empty on failure.
std::string uniqueFolder(const fs::path& parent, const std::string& prefix) {
  std::string dir = (parent / (prefix + "XXXXXX")).string();
  return mkdtemp(dir.data()) ? dir : std::string();
}

}  // namespace

std::string testFolder() {
  if (gTestFolder.empty()) gTestFolder = uniqueFolder(fs::temp_directory_path(), "mo3-test-");
  return gTestFolder;
}

std::string freshTestHome() {
  const std::string dir = uniqueFolder(testFolder(), "home-");
  if (dir.empty()) return {};
  resetOperatorState(&testState);
  hostResetSession();
  hostSetHome(dir);
  testState.home = dir;
  return dir;
}

void writeHomeFile(const std::string& relative, const std::string& bytes) {
  const fs::path path = fs::path(hostSession().kvhome + relative);
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
