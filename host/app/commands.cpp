#include "commands.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "composition_json.h"
#include "module.h"
#include "montavo3.h"
#include "project.h"
#include "settings/operator_dirs.h"
#include "settings/settings_file.h"
#include "settings/settings_path.h"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& message, int code) {
  std::fprintf(stderr, "mo3: %s\n", message.c_str());
  return code;
}

// The operator's view of the project's effect, as the render or the editor sets it
// up: effect length, frame size and which settings file belongs to it.
void takeHostFacts() {
  const HostSession& s = hostSession();
  resetModuleState();
  Composition& c = gComposition;
  c.effectFrames = static_cast<uint32_t>(s.effect.frames);
  c.frameWidth = s.format.width;
  c.frameHeight = s.format.height;
  c.frameAspect = s.format.pixelAspect;
  c.storyboardUse = s.effect.storyboard ? 1 : 0;
  c.operatorHandle = s.effect.handle;
  c.editMode = 1;
  chooseSettingsPath(c.storyboardUse, c.operatorHandle);
}

bool openModule(const CommandOptions& o, OperatorModule* m, std::string* error) {
  return loadOperatorModule(o.module.empty() ? defaultModulePath() : o.module, m, error);
}

}  // namespace

int runInfo(const CommandOptions& options) {
  OperatorModule m;
  std::string error;
  if (!openModule(options, &m, &error)) return fail(error, 1);
  for (const OperatorTag* t = m.getInfo();; ++t) {
    if (t->tag == 0x4F504510) {
      std::printf("0x%08X  \"%s\"\n", t->tag, reinterpret_cast<const char*>(t->value));
    } else if (t->tag == 0x4F504503) {
      const bool same = reinterpret_cast<void*>(t->value) == reinterpret_cast<void*>(m.action);
      std::printf("0x%08X  OperatorAction%s\n", t->tag, same ? "" : " (address differs!)");
    } else if (t->tag == 0x4F504504) {
      const auto* v = reinterpret_cast<const uint8_t*>(t->value);
      uint16_t a, b;
      uint32_t c;
      std::memcpy(&a, v, 2);
      std::memcpy(&b, v + 2, 2);
      std::memcpy(&c, v + 4, 4);
      std::printf("0x%08X  {%u, %u, %u}\n", t->tag, a, b, c);
    } else {
      std::printf("0x%08X  0x%08llX\n", t->tag, static_cast<unsigned long long>(t->value));
    }
    if (t->tag == 0) break;
  }
  unloadOperatorModule(&m);
  return 0;
}

int runExport(const CommandOptions& options) {
  try {
    loadProject(options.project);
  } catch (const InputError& e) {
    return fail(e.what(), 2);
  }
  takeHostFacts();
  const std::string path = settingsFilePath();
  if (!fs::exists(path))
    std::fprintf(stderr, "mo3: no settings file %s yet; showing the defaults\n", path.c_str());
  loadSettings();
  std::cout << compositionToJson().dump(2) << "\n";
  resetModuleState();
  return 0;
}

int runImport(const CommandOptions& options) {
  try {
    loadProject(options.project);
    takeHostFacts();
    compositionFromJson(readJsonFile(options.composition), options.composition);
  } catch (const InputError& e) {
    resetModuleState();
    return fail(e.what(), 2);
  }
  const std::string path = settingsFilePath();
  if (path.empty()) return fail("the host gives no settings file name for this effect", 1);
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const int32_t result = writeSettingsFile(path);
  resetModuleState();
  if (result != 0) return fail("cannot write " + path, 1);
  std::fprintf(stderr, "mo3: wrote %s\n", path.c_str());
  return 0;
}

int runDelete(const CommandOptions& options) {
  try {
    loadProject(options.project);
  } catch (const InputError& e) {
    return fail(e.what(), 2);
  }
  OperatorModule m;
  std::string error;
  if (!openModule(options, &m, &error)) return fail(error, 1);
  const OperatorContext context = makeContext(kActionDeleteSettings);
  const int32_t result = m.action(&context);
  unloadOperatorModule(&m);
  return result == 0 ? 0 : fail("the operator could not delete its settings", 1);
}
