#include "support/test_home.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/session.h"

namespace fs = std::filesystem;

// The operator's reset lives in the operator's objects; suites that link mo3's
// command library get it from there too.
void resetModuleState();

std::string freshTestHome() {
  std::string dir = (fs::temp_directory_path() / "mo3-test-XXXXXX").string();
  if (!mkdtemp(dir.data())) return {};
  resetModuleState();
  hostResetSession();
  hostSetHome(dir);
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
