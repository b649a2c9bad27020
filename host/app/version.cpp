/*
 * Prints the program's own version before it tries the module, so that a failed load still leaves
 * that line.
 */
#include "version.h"

#include <cstdio>

#include "module.h"

#ifndef MO3_VERSION
#define MO3_VERSION "unknown"
#endif

namespace {

constexpr uint32_t kRevisionTag = 0x4F504510;  // the operator's revision text

}  // namespace

int runVersion(const std::string& module) {
  std::printf("mo3 %s\n", MO3_VERSION);
  const std::string path = module.empty() ? defaultModulePath() : module;
  OperatorModule m;
  std::string error;
  if (!loadOperatorModule(path, &m, &error)) {
    std::fprintf(stderr, "mo3: %s\n", error.c_str());
    return 1;
  }
  // The tag list ends at tag 0. The text comes from the module, so it is printed before the module
  // is unloaded.
  const char* revision = "no revision";
  for (const OperatorTag* t = m.getInfo(); t->tag != 0; ++t)
    if (t->tag == kRevisionTag) revision = reinterpret_cast<const char*>(t->value);
  std::printf("%s (%s)\n", revision, path.c_str());
  unloadOperatorModule(&m);
  return 0;
}
