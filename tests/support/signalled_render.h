// Runs `mo3 render PROJECT [OPTIONS] -o OUT` as a child process and sends it a signal
// once its first progress line (10%) shows that frames are done and the render goes
// on (and `beforeSignal`, when given, has returned).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

// What the render said on stderr, or empty when it ended before the signal was
// sent; `status` gets its wait status.
inline std::string renderUntilSignalled(const std::string& project, const std::string& out, int sig,
                                        int* status, const std::vector<std::string>& options = {},
                                        const std::function<void()>& beforeSignal = nullptr) {
  std::vector<std::string> args = {"mo3", "render", project};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {"-o", out});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int err[2];
  if (pipe(err) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    close(err[1]);
    execv(MO3_BINARY_PATH, argv.data());
    _exit(127);
  }
  close(err[1]);
  std::string text;
  char buffer[512];
  bool signalled = false;
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<size_t>(n));
    if (!signalled && text.find("mo3: 10%") != std::string::npos) {
      if (beforeSignal) beforeSignal();
      kill(child, sig);
      signalled = true;
    }
  }
  close(err[0]);
  waitpid(child, status, 0);
  return signalled ? text : "";
}
