#include "res/resource_dir.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/logger.h"

#ifndef MO3_RESOURCE_DIR
#define MO3_RESOURCE_DIR "resources"
#endif

namespace {

// An installed host library lies in PREFIX/lib/montavo3 and its resources in
// PREFIX/share/montavo3/resources; the prefix may have been moved since, so the
// folder is found from where this library was loaded. Empty for a library that is
// not installed (a build tree).
std::string installedResourceDir() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&resResourceDir), &info) || !info.dli_fname) return {};
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::canonical(info.dli_fname, ec).parent_path();
  if (ec || dir.filename() != "montavo3" || dir.parent_path().filename() != "lib") return {};
  return (dir.parent_path().parent_path() / "share/montavo3/resources").string();
}

}  // namespace

std::string resResourceDir() {
  const char* env = std::getenv("MO3_RESOURCES");
  if (env && *env) return env;
  static const std::string installed = installedResourceDir();
  return installed.empty() ? MO3_RESOURCE_DIR : installed;
}

std::string resTableFile(const char* name, const char* file) {
  if (!name || !*name || std::strchr(name, '/') || std::strcmp(name, "..") == 0 ||
      std::strcmp(name, ".") == 0) {
    loggerMessage(kLogError, __LINE__, "res", kLogOperatorModule, "bad resource table name \"%s\"",
                  name ? name : "(null)");
    return {};
  }
  return resResourceDir() + "/" + name + "/" + file;
}
