// Logging helpers: the host logger with the operator's module code and source names.
#pragma once

#include "host/logger.h"

#define MO3_LOG(level, source, ...) \
  loggerMessage((level), __LINE__, (source), kLogOperatorModule, __VA_ARGS__)
#define MO3_ERROR(...) MO3_LOG(kLogError, "montavo3", __VA_ARGS__)
#define MO3_WARNING(...) MO3_LOG(kLogWarning, "montavo3", __VA_ARGS__)
