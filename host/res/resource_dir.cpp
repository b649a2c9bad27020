#include "res/resource_dir.h"

#include <cstdlib>
#include <cstring>

#include "host/logger.h"

#ifndef MO3_RESOURCE_DIR
#define MO3_RESOURCE_DIR "resources"
#endif

std::string resResourceDir() {
  const char* env = std::getenv("MO3_RESOURCES");
  return env && *env ? env : MO3_RESOURCE_DIR;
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
