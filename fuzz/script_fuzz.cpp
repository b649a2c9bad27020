// The headless GUI's script parser on any text: a list of steps or the line and the
// reason, never more steps than lines.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<GuiScriptStep> steps;
  std::string error;
  const bool parsed = guiParseScript(text, &steps, &error);
  if (parsed != error.empty()) std::abort();
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (steps.size() > lines) std::abort();
  return 0;
}
