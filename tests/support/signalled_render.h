// Runs `mo3 render PROJECT -o OUT` as a child process and sends it a signal once its
// first progress line (10%) shows that frames are done and the render goes on.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// What the render said on stderr, or empty when it ended before the signal was
// sent; `status` gets its wait status.
inline std::string renderUntilSignalled(const std::string& project, const std::string& out, int sig,
                                        int* status) {
  int err[2];
  if (pipe(err) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    close(err[1]);
    execl(MO3_BINARY_PATH, "mo3", "render", project.c_str(), "-o", out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err[1]);
  std::string text;
  char buffer[512];
  bool signalled = false;
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<size_t>(n));
    if (!signalled && text.find("mo3: 10%") != std::string::npos) {
      kill(child, sig);
      signalled = true;
    }
  }
  close(err[0]);
  waitpid(child, status, 0);
  return signalled ? text : "";
}
