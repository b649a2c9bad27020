// The settings file reader on any bytes. Oracle: whatever it makes of them writes
// back as a file that reads and writes again byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "composition_format.h"
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzHome();
  Composition first = fuzzComposition();
  fuzzWriteFile(settingsFilePath(first), data, size);
  readSettingsFile(&first);
  const std::vector<uint8_t> written = fuzzSettingsBytes(&first);
  freeLayerRecords(&first.layers);

  Composition again = fuzzComposition();
  readSettingsFile(&again);
  if (fuzzSettingsBytes(&again) != written) std::abort();
  freeLayerRecords(&again.layers);
  return 0;
}
