/*
 * Carries out mo3's commands on the operator module, on a project's settings file and on the
 * schema. Each returns 0 on success, 2 when a project or composition is refused with InputError,
 * and 1 for the other failures it reports. Export, import and delete load the project first,
 * because the composition and its settings path come from the host session that this fills.
 * Results go to stdout and messages to stderr, so the JSON can be piped.
 */
#include "commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "composition_format.h"
#include "composition_json.h"
#include "composition_schema.h"
#include "module.h"
#include "operator_view.h"
#include "project.h"

namespace fs = std::filesystem;

namespace {

// Hands the code back so that a caller can report and leave in one return statement.
int fail(const std::string& message, int code) {
  std::fprintf(stderr, "mo3: %s\n", message.c_str());
  return code;
}

bool openModule(const CommandOptions& o, OperatorModule* m, std::string* error) {
  return loadOperatorModule(o.module.empty() ? defaultModulePath() : o.module, m, error);
}

}  // namespace

int runInfo(const CommandOptions& options) {
  OperatorModule m;
  std::string error;
  if (!openModule(options, &m, &error)) return fail(error, 1);
  // The list carries no count: a zero tag ends it, and as the test comes after the printing, that
  // last entry is shown too.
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
      // Copied out bytewise, so the record needs no alignment: on a little-endian host 01 00 02 00
      // 03 00 00 00 prints {1, 2, 3}.
      std::memcpy(&a, v, 2);
      std::memcpy(&b, v + 2, 2);
      std::memcpy(&c, v + 4, 4);
      std::printf("0x%08X  {%u, %u, %u}\n", t->tag, a, b, c);
    } else {
      std::printf("0x%08X  0x%08llX\n", t->tag, static_cast<unsigned long long>(t->value));
    }
    if (t->tag == 0) break;
  }
  // The tags were read from the module's own list, so it stays loaded until the last one is
  // printed.
  unloadOperatorModule(&m);
  return 0;
}

int runExport(const CommandOptions& options) {
  try {
    loadProject(options.project);
  } catch (const InputError& e) {
    return fail(e.what(), 2);
  }
  Composition c;
  if (!openComposition(&c)) return fail("the project's effect has no operator handle", 1);
  const std::string path = settingsFilePath(c);
  if (!fs::exists(path))
    std::fprintf(stderr, "mo3: no settings file %s yet; showing the defaults\n", path.c_str());
  readSettingsFile(&c);
  std::cout << compositionToJson(c).dump(2) << "\n";
  freeLayerRecords(&c.layers);
  return 0;
}

int runImport(const CommandOptions& options) {
  Composition c;
  try {
    loadProject(options.project);
    if (!openComposition(&c)) return fail("the project's effect has no operator handle", 1);
    // Nothing is written until the whole composition has been read, so refused JSON leaves the
    // existing settings file as it was.
    compositionFromJson(readJsonFile(options.composition), options.composition, &c);
  } catch (const InputError& e) {
    return fail(e.what(), 2);
  }
  const std::string path = settingsFilePath(c);
  if (path.empty()) {
    freeLayerRecords(&c.layers);
    return fail("the host gives no settings file name for this effect", 1);
  }
  std::error_code ec;
  // The error code is not looked at: a folder that could not be made shows up as the failed write
  // below.
  fs::create_directories(fs::path(path).parent_path(), ec);
  const int32_t result = writeSettingsFile(&c, path);
  freeLayerRecords(&c.layers);
  if (result != 0) return fail("cannot write " + path, 1);
  std::fprintf(stderr, "mo3: wrote %s\n", path.c_str());
  return 0;
}

// The operator's delete action removes the file the host names for a storyboard
// effect; a scene's effect keeps its file by the scene's number, which mo3 removes
// itself. Either way the file is the one export reads and import writes.
int runDelete(const CommandOptions& options) {
  try {
    loadProject(options.project);
  } catch (const InputError& e) {
    return fail(e.what(), 2);
  }
  Composition c;
  if (!openComposition(&c)) return fail("the project's effect has no operator handle", 1);
  const std::string path = settingsFilePath(c);
  if (path.empty()) return fail("the host gives no settings file name for this effect", 1);
  std::error_code ec;
  // The link itself is looked at, not its target, so a dangling link still counts as a file to
  // delete.
  if (!fs::exists(fs::symlink_status(path, ec))) {
    std::fprintf(stderr, "mo3: no settings file %s; nothing to delete\n", path.c_str());
    return 0;
  }
  if (hostSession().effect.storyboard) {
    OperatorModule m;
    std::string error;
    if (!openModule(options, &m, &error)) return fail(error, 1);
    const OperatorContext context = makeContext(kActionDeleteSettings);
    const int32_t result = m.action(&context);
    // Unloaded before the result is judged, so that failure and success both release the module.
    unloadOperatorModule(&m);
    if (result != 0) return fail("the operator could not delete " + path, 1);
  } else if (std::remove(path.c_str()) != 0) {
    return fail("cannot delete " + path + ": " + std::strerror(errno), 1);
  }
  // Success is reported only once the path is really gone, whatever the operator's action
  // returned.
  if (fs::exists(fs::symlink_status(path, ec))) return fail("cannot delete " + path, 1);
  std::fprintf(stderr, "mo3: deleted %s\n", path.c_str());
  return 0;
}

int runSchema() {
  std::cout << compositionSchema().dump(2) << "\n";
  return 0;
}
