/*
 * Joins the record's path to KVHOME, normalises both as text and accepts the result only if it
 * lies strictly below the home folder.
 */
#include "tx/media_path.h"

#include <cstdlib>
#include <filesystem>

#include "tx/media_name.h"

namespace fs = std::filesystem;

bool hostMediaFile(const TxName* name, std::string* file) {
  const char* home = std::getenv("KVHOME");
  if (!name || !home || !*home) return false;
  const std::string relative = hostMediaNameRawPath(name->bytes);
  if (relative.empty()) return false;
  const fs::path root = fs::path(home).lexically_normal();
  const fs::path full = (fs::path(std::string(home) + "/" + relative)).lexically_normal();
  // Inside the home folder: the normalised path starts with the home's components.
  auto r = root.begin();
  auto f = full.begin();
  // Whole components are compared, so with KVHOME /srv/kv the path /srv/kv2/a.png fails at "kv2".
  // The empty check skips the last component that a trailing slash leaves.
  for (; r != root.end() && !r->empty(); ++r, ++f)
    if (f == full.end() || *r != *f) return false;
  if (f == full.end()) return false;
  *file = full.string();
  return true;
}
