/*
 * Makes the directories the operator keeps under KVHOME, stopping at the first failure; one that
 * exists already counts as made.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lifecycle/host_facts.h"
#include "settings/operator_dirs.h"
#include "util/log.h"

int32_t createOperatorDirs() {
  const char* home = std::getenv("KVHOME");
  if (!home) {
    MO3_WARNING("KVHOME is not set");
    return -1;
  }
  // mkdir makes one level at a time, so a parent must stand before its children here.
  for (const char* dir : {kOperatorDir, kPrefsDir, kArchivesDir, kCompArchivesDir, kMoveArchivesDir}) {
    const std::string path = std::string(home) + dir;
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
      MO3_WARNING("cannot create %s: %s", path.c_str(), std::strerror(errno));
      return -1;
    }
  }
  return 0;
}
