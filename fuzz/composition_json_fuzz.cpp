// The composition JSON reader on any text. Oracle: a composition it accepts, written
// as a settings file, exports to JSON that imports back to the same file byte for
// byte (what mo3 export and mo3 import promise).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "composition_format.h"
#include "composition_json.h"
#include "fuzz_home.h"
#include "json_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzzHome() + "/composition.json";
  fuzzWriteFile(input, data, size);
  Composition imported = fuzzComposition();
  try {
    compositionFromJson(readJsonFile(input), input, &imported);
  } catch (const InputError&) {
    return 0;
  }
  const std::vector<uint8_t> bytes = fuzzSettingsBytes(&imported);
  freeLayerRecords(&imported.layers);

  Composition stored = fuzzComposition();
  readSettingsFile(&stored);
  const std::string exported = compositionToJson(stored).dump(2);
  freeLayerRecords(&stored.layers);
  const std::string again = fuzzHome() + "/exported.json";
  fuzzWriteFile(again, reinterpret_cast<const uint8_t*>(exported.data()), exported.size());
  Composition reimported = fuzzComposition();
  try {
    compositionFromJson(readJsonFile(again), again, &reimported);
  } catch (const InputError&) {
    std::abort();  // mo3 refuses what it exported itself
  }
  if (fuzzSettingsBytes(&reimported) != bytes) std::abort();
  freeLayerRecords(&reimported.layers);
  return 0;
}
