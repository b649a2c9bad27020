// The host logger: one line per message to $KVHOME/log/host.log, with its level,
// source, line and module; warnings and errors also go to stderr, as "PROGRAM:
// warning: TEXT" and only the first time each is seen, so that a failure repeated
// for every field of a render reads as one line on the terminal while the log keeps
// them all.
#include "host/logger.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "core/session.h"

namespace {

const char* levelName(int32_t level) {
  switch (level) {
    case kLogError: return "error";
    case kLogWarning: return "warning";
    case kLogDebug: return "debug";
    default: return "info";
  }
}

void appendToLogFile(const std::string& line) {
  const char* home = std::getenv("KVHOME");
  if (!home || !*home) return;
  const std::string dir = std::string(home) + "/log";
  mkdir(dir.c_str(), 0755);
  if (FILE* f = std::fopen((dir + "/host.log").c_str(), "a")) {
    std::fputs(line.c_str(), f);
    std::fclose(f);
  }
}

// True the first time this exact line (without its source line number) is seen.
bool firstTimeSeen(const std::string& key) {
  static std::unordered_set<std::string> seen;
  if (seen.size() > 10000) seen.clear();  // bounded: a long session may log a lot
  return seen.insert(key).second;
}

}  // namespace

void loggerMessage(int32_t level, int32_t line, const char* source, uint32_t moduleCode,
                   const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);

  char head[160];
  std::snprintf(head, sizeof head, "%s %s:%d [%08x] ", levelName(level),
                source ? source : "?", line, moduleCode);
  const std::string full = std::string(head) + text + "\n";
  if (level >= kLogWarning && firstTimeSeen(std::string(levelName(level)) + (source ? source : "?") + text))
    std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, levelName(level), text);
  appendToLogFile(full);

  HostSession& s = hostSession();
  if (level >= kLogError) ++s.errorsLogged;
  s.lastLogText = text;
}
