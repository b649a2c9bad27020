// Running the mo3 program from the command-line tests.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

struct CommandRun {
  int code;
  std::string err;
};

// Runs mo3 with its stderr caught through a pipe (tests run in parallel: no shared files).
inline CommandRun mo3(const std::string& args) {
  const std::string command = std::string(MO3_BINARY_PATH) + " " + args + " 2>&1 >/dev/null";
  CommandRun run{-1, {}};
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.err.append(buffer, n);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
