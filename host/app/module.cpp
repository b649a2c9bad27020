#include "module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include "core/session.h"

std::string defaultModulePath() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "montavo3.so";
  self[n] = 0;
  return (std::filesystem::path(self).parent_path() / "montavo3.so").string();
}

bool loadOperatorModule(const std::string& path, OperatorModule* module, std::string* error) {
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
  if (hostSession().operatorAction == module->action) hostSession().operatorAction = nullptr;
  if (module->handle) dlclose(module->handle);
  *module = OperatorModule{};
}

OperatorContext makeContext(uint16_t action) {
  const HostSession& s = hostSession();
  OperatorContext c;
  std::memset(&c, 0, sizeof c);
  c.action = action;
  c.lengthFields = static_cast<uint32_t>(2 * s.effect.frames);
  c.operatorHandle = s.effect.handle;
  c.sceneField = s.effect.storyboard ? 0 : 1;
  return c;
}
