// Loading the operator module and finding its two entry points.
#pragma once

#include <string>
#include <vector>

#include "operator.h"

struct OperatorModule {
  void* handle = nullptr;
  const OperatorTag* (*getInfo)() = nullptr;
  int32_t (*action)(const OperatorContext*) = nullptr;
};

// Where mo3 looks for montavo3.so, in order: beside the program (a build tree), then
// PREFIX/lib/montavo3 when the program is PREFIX/bin/mo3 (an installed prefix).
std::vector<std::string> moduleSearchPaths();
// The first of those that exists; empty when none does.
std::string defaultModulePath();
// Opens the module; InputError-free: returns false and sets `error` on failure. An
// empty path (no module found) fails with the places that were searched.
bool loadOperatorModule(const std::string& path, OperatorModule* module, std::string* error);
void unloadOperatorModule(OperatorModule* module);
// An action record for the project's effect, as the host fills it in.
OperatorContext makeContext(uint16_t action);
