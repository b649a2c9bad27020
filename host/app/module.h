// Loading the operator module and finding its two entry points.
#pragma once

#include <string>

#include "operator.h"

struct OperatorModule {
  void* handle = nullptr;
  const OperatorTag* (*getInfo)() = nullptr;
  int32_t (*action)(const OperatorContext*) = nullptr;
};

// The module given, or montavo3.so beside the running program.
std::string defaultModulePath();
// Opens the module; InputError-free: returns false and sets `error` on failure.
bool loadOperatorModule(const std::string& path, OperatorModule* module, std::string* error);
void unloadOperatorModule(OperatorModule* module);
// An action record for the project's effect, as the host fills it in.
OperatorContext makeContext(uint16_t action);
