// The mo3 commands. Each returns the process exit code: 0 on success, 2 for bad
// input (after printing one line naming the file and the field), 1 otherwise.
#pragma once

#include <string>

struct CommandOptions {
  std::string project;
  std::string module;       // empty: montavo3.so beside mo3
  std::string composition;  // import: the composition JSON
};

int runInfo(const CommandOptions& options);
int runExport(const CommandOptions& options);
int runImport(const CommandOptions& options);
int runDelete(const CommandOptions& options);
// Prints the composition's JSON Schema.
int runSchema();
