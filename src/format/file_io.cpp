/*
 * Reads a file whole into memory and replaces a file whole. Replacing writes a temporary file
 * first and renames it over the target, so a failed write leaves the old content in place.
 */
#include "format/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "operator_log.h"

int32_t readWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  // A file that cannot be opened is reported by the result alone, without a log line.
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  bytes->clear();
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    MO3_ERROR("cannot read %s", path.c_str());
    return -1;
  }
  return 0;
}

int32_t replaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* reason) {
  std::string unused;
  if (!reason) reason = &unused;
  struct stat old {};
  const bool exists = stat(path.c_str(), &old) == 0;
  // The rename needs no write permission on the old file, so without this test it would replace a
  // protected one.
  if (exists && access(path.c_str(), W_OK) != 0) {
    *reason = "the file is write-protected";
    MO3_ERROR("%s is write-protected; not replaced", path.c_str());
    return -1;
  }
  // Kept in the same directory, because rename cannot cross file systems.
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    *reason = std::strerror(errno);
    MO3_ERROR("cannot create a file beside %s: %s", path.c_str(), reason->c_str());
    return -1;
  }
  // mkstemp creates the file for its owner alone, so the old permissions are carried over.
  bool ok = !exists || fchmod(fd, old.st_mode & 07777) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) ok = false;
    else done += static_cast<size_t>(w);
  }
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    *reason = std::strerror(errno);
    MO3_ERROR("cannot write %s: %s", path.c_str(), reason->c_str());
    unlink(temp.c_str());
    return -1;
  }
  return 0;
}
