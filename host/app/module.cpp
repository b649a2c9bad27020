/*
 * Finds the operator's shared library, loads it and resolves its two entry points, and builds the
 * contexts its action function takes. Loading also publishes that function in the shared host
 * session, and unloading withdraws it. Contexts are filled from the same session, so its effect
 * must be set before makeContext is called.
 */
#include "module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include "core/session.h"

std::vector<std::string> moduleSearchPaths() {
  char self[PATH_MAX];
  // readlink adds no terminator, so one byte is held back for it.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {"montavo3.so"};
  self[n] = 0;
  const std::filesystem::path dir = std::filesystem::path(self).parent_path();
  // The order is the priority: defaultModulePath takes the first that exists. From /opt/bin the
  // second becomes /opt/lib/montavo3/montavo3.so.
  return {(dir / "montavo3.so").string(), (dir / "../lib/montavo3/montavo3.so").lexically_normal().string()};
}

std::string defaultModulePath() {
  for (const std::string& path : moduleSearchPaths())
    if (std::filesystem::exists(path)) return path;
  return {};
}

bool loadOperatorModule(const std::string& path, OperatorModule* module, std::string* error) {
  if (path.empty()) {
    const std::vector<std::string> looked = moduleSearchPaths();
    *error = "no operator module: looked for " + looked.front();
    for (size_t i = 1; i < looked.size(); ++i) *error += " and " + looked[i];
    *error += " (--module names another)";
    return false;
  }
  // RTLD_NOW makes an unresolved function fail here and not at its first call.
  module->handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module->handle) {
    *error = dlerror();
    return false;
  }
  module->getInfo = reinterpret_cast<const OperatorTag* (*)()>(dlsym(module->handle, "GetOperatorInfo"));
  module->action =
      reinterpret_cast<int32_t (*)(const OperatorContext*)>(dlsym(module->handle, "OperatorAction"));
  if (!module->getInfo || !module->action) {
    *error = path + ": not an operator module (entry points missing)";
    unloadOperatorModule(module);
    return false;
  }
  // The host's preview player drives the loaded module through this entry point.
  hostSession().operatorAction = module->action;
  return true;
}

void unloadOperatorModule(OperatorModule* module) {
  // Withdrawn before dlclose, after which the pointer would lead into unmapped code, and only if
  // the session still holds this module's function.
  if (hostSession().operatorAction == module->action) hostSession().operatorAction = nullptr;
  if (module->handle) dlclose(module->handle);
  *module = OperatorModule{};
}

OperatorContext makeContext(uint16_t action) {
  const HostSession& s = hostSession();
  OperatorContext c;
  std::memset(&c, 0, sizeof c);
  c.action = action;
  // Two fields to a frame: 250 frames give 500.
  c.lengthFields = static_cast<uint32_t>(2 * s.effect.frames);
  c.operatorHandle = s.effect.handle;
  c.sceneField = s.effect.storyboard ? 0 : 1;
  return c;
}
