// The project reader on any text: an answer (a project, or InputError naming the
// file and the field) for everything, and for a project it accepts, frames the host
// can make.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/session.h"
#include "fuzz_home.h"
#include "json_fields.h"
#include "project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string home = fuzzHome();
  const std::string input = home + "/project.json";
  fuzzWriteFile(input, data, size);
  try {
    loadProject(input);
    const HostSession& s = hostSession();
    if (s.format.width > kHostMaxFrameWidth || s.format.height > kHostMaxFrameHeight ||
        s.previewWidth > kHostMaxFrameWidth || s.previewHeight > kHostMaxFrameHeight || s.format.height % 2)
      std::abort();
  } catch (const InputError& e) {
    if (std::string(e.what()).rfind(input + ": ", 0) != 0) std::abort();  // names the file
  }
  hostSetHome(home);
  return 0;
}
