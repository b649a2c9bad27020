/*
 * A fuzz run calls fuzzHome first, since fuzzComposition opens the effect of the session that it
 * sets up, and the checked failures abort instead of passing for a result of the input.
 */
#include "fuzz_home.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "composition_format.h"
#include "core/session.h"
#include "operator_view.h"

std::string fuzzHome() {
  static const std::string home = [] {
    char folder[] = "/tmp/mo3-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    std::filesystem::create_directories(std::string(folder) + "/programs/montavo3/prefs");
    // The exit handler can capture nothing, so the name it removes is static; being built before
    // the handler is registered, it is destroyed only after the handler has run.
    static std::string made = folder;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    return made;
  }();
  // Done on every call, unlike the folder, so an input starts without the session changes of the
  // one before.
  hostResetSession();
  hostSetHome(home);
  HostSession& s = hostSession();
  s.format.width = 720;
  s.format.height = 576;
  s.effect.frames = 100;
  s.activeScene = 0x1001;
  s.scenes.push_back({0x1001, "Beach", "pattern:bars", 250});
  return home;
}

Composition fuzzComposition() {
  Composition c;
  if (!openComposition(&c)) std::abort();
  return c;
}

void fuzzWriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

std::vector<uint8_t> fuzzSettingsBytes(Composition* c) {
  const std::string path = settingsFilePath(*c);
  if (writeSettingsFile(c, path) != 0) std::abort();
  std::vector<uint8_t> bytes;
  if (readWholeFile(path, &bytes) != 0) std::abort();
  return bytes;
}
