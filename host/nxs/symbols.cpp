// Looking up the host's optional functions by name. This host offers every function
// it has; the table names the ones an operator may ask about.
#include <cstring>

#include "host/nxs.h"
#include "host/ureq.h"

namespace {

struct Symbol {
  const char* name;
  void* address;
};

const Symbol kSymbols[] = {
    {kUreqKeyRequestExtName, reinterpret_cast<void*>(&ureqKeyRequestExt)},
};

}  // namespace

void* nxsSymFind(const char* name) {
  if (!name) return nullptr;
  for (const Symbol& s : kSymbols)
    if (std::strcmp(s.name, name) == 0) return s.address;
  return nullptr;
}
