#include <cstdio>
#include <cstring>

#include "core/session.h"
#include "host/op.h"

// One settings file per effect instance of a project: the project number and the
// operator handle make the name, below the directory the operator asks for.
const char* opGetCustomPrefsName(int32_t operatorHandle, const char* directory,
                                 const char* extension, int32_t flags) {
  (void)flags;
  static char name[512];
  if (operatorHandle == 0 || !directory || !extension) return nullptr;
  const int n = std::snprintf(name, sizeof name, "%sp%04d_fx%08x%s", directory,
                              hostSession().projectNumber,
                              static_cast<uint32_t>(operatorHandle), extension);
  if (n < 0 || static_cast<size_t>(n) >= sizeof name) return nullptr;
  return name;
}
