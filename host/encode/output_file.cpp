/*
 * Builds the hidden temporary name that stands in for an output, parses such names back to find
 * leftovers, and renames a finished file into place. Building and parsing share prefixOf and
 * kSuffix, so a change to the name's layout must keep ownerOf in step.
 */
#include "encode/output_file.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern "C" {
#include <libavformat/avformat.h>
}

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".part";

fs::path folderOf(const std::string& path) {
  const fs::path dir = fs::path(path).parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

std::string prefixOf(const std::string& path) { return "." + fs::path(path).filename().string() + "."; }

// The process id in a temporary name made by temporaryOutputName for `prefix`; 0
// for any other name.
long ownerOf(const std::string& name, const std::string& prefix) {
  const size_t suffix = std::strlen(kSuffix);
  // The length test keeps prefix and suffix from overlapping and leaves at least one character
  // between them. For out.mp4, ".out.mp4.1234.part" yields 1234.
  if (name.size() <= prefix.size() + suffix || name.rfind(prefix, 0) != 0 ||
      name.compare(name.size() - suffix, suffix, kSuffix) != 0)
    return 0;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix);
  // Nine digits at most keep the value within a 32-bit pid_t.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::strtol(digits.c_str(), nullptr, 10);
}

}  // namespace

// Keeping the file in the output's own folder lets the later rename stay on one file system.
std::string temporaryOutputName(const std::string& path) {
  return (folderOf(path) / (prefixOf(path) + std::to_string(getpid()) + kSuffix)).string();
}

bool checkOutputFolder(const std::string& path, std::string* error) {
  const fs::path dir = folderOf(path);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    *error = "cannot write " + path + ": no folder " + dir.string();
    return false;
  }
  if (access(dir.c_str(), W_OK) != 0) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void removeStaleOutputs(const std::string& path) {
  const std::string prefix = prefixOf(path);
  std::error_code ec;
  for (fs::directory_iterator it(folderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
    const long owner = ownerOf(it->path().filename().string(), prefix);
    // kill(pid, 0) asks only whether the process exists.
    if (owner > 0 && owner != getpid() && kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH) {
      // A separate error code keeps a failed removal from ending the scan.
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

bool commitOutput(const std::string& temporary, const std::string& path, std::string* error) {
  if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  *error = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
  return false;
}

std::string sequencePictureName(const std::string& pattern, int number) {
  char name[4096];
  // "frame_%04d.png" with number 7 gives "frame_0007.png".
  return av_get_frame_filename(name, sizeof name, pattern.c_str(), number) == 0 ? name : "";
}
