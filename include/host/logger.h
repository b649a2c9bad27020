// Host logger.
#pragma once

#include <cstdint>

enum LogLevel : int32_t {
  kLogDebug = 1,
  kLogInfo = 2,
  kLogWarning = 3,
  kLogError = 4,
};

// The module code the host logs under when it writes on the operator's behalf (its
// requesters, GUI and resource calls), so that the log reads as the operator's.
constexpr uint32_t kLogOperatorModule = 0x3780000;

// Writes "level source:line text" to stderr and to $KVHOME/log/host.log.
void loggerMessage(int32_t level, int32_t line, const char* source, uint32_t moduleCode,
                   const char* format, ...);
