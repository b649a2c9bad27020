#include <filesystem>
#include <string>
#include <system_error>

#include "format/operator_dirs.h"
#include "lifecycle/host_facts.h"
#include "montavo3.h"
#include "operator_log.h"

// A fresh home may lack the host's own "programs" folder too, so every missing
// parent is made as well.
int32_t createOperatorDirs(const OperatorState* state) {
  if (state->home.empty()) {
    MO3_WARNING("KVHOME is not set");
    return -1;
  }
  for (const char* dir : {kOperatorDir, kPrefsDir, kArchivesDir, kCompArchivesDir, kMoveArchivesDir}) {
    const std::string path = state->home + dir;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
      MO3_WARNING("cannot create %s: %s", path.c_str(), error.message().c_str());
      return -1;
    }
  }
  return 0;
}
