// Outputs are never written under their final name: a file is written under a
// temporary name in the same folder and renamed over the final name only once it is
// complete and closed, so that a render that fails or is killed leaves any earlier
// file of that name as it was. Temporary names carry the writing process's id, so a
// later render can tell its own stale leftovers (of a process that is gone) from the
// files of a render still running.
#pragma once

#include <string>

// "DIR/.NAME.PID.part" beside `path`.
std::string temporaryOutputName(const std::string& path);
// False with "cannot write PATH: why" unless the folder of `path` exists and takes files.
bool checkOutputFolder(const std::string& path, std::string* error);
// Removes the temporary files of `path` left by processes that no longer run.
void removeStaleOutputs(const std::string& path);
// Renames the finished temporary file over `path`; false with a reason.
bool commitOutput(const std::string& temporary, const std::string& path, std::string* error);
// The name of picture `number` of a sequence named by a pattern with %d; empty when
// the pattern does not expand.
std::string sequencePictureName(const std::string& pattern, int number);
