// Choosing, reading, writing and removing archive files. Names come from the host's
// file requester and must name a file of one of the two archive folders: nothing
// outside them is ever written or removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "format/byte_io.h"

struct OperatorState;

enum ArchiveChoice : int32_t {
  kArchiveFailed = -1,
  kArchiveCancelled = 0,
  kArchiveChosen = 1,
};

// Asks for a file of the kind's folder (mode kUreqFileLoad, kUreqFileSave or
// kUreqFileDelete) and gives its full path. A requester that fails while saving, and a
// name that cannot be an archive of the folder, show showArchiveError's message.
int32_t chooseArchiveFile(OperatorState* state, int32_t kind, int32_t mode, std::string* path);
// The full path of the archive `name` in the kind's folder. `name` is the requester's
// buffer of `size` bytes, zeroed before the request. False (logged) for a name that is
// empty, has no terminator, held a NUL (bytes follow the terminator), holds a path
// separator or "..".
bool archiveFilePath(OperatorState* state, int32_t kind, const char* name, size_t size,
                     std::string* path);

// Asks for an archive to load and reads it whole; 0, or -1 when cancelled or failed.
int32_t readChosenArchive(OperatorState* state, int32_t kind, std::vector<uint8_t>* bytes,
                          std::string* path);
// Asks for the name, lets `write` make the archive's bytes (0, or -1 logged) and puts
// them in place of any archive of that name only once they are complete. 0 also when
// cancelled; -1 after a failure, which the message tells the user.
int32_t saveArchive(OperatorState* state, int32_t kind,
                    const std::function<int32_t(ByteWriter*)>& write);
// Asks for an archive and removes it; 0 also when cancelled, -1 after a failure.
int32_t deleteArchive(OperatorState* state, int32_t kind);
