/*
 * Turns a name picked in the host's file requester into a path inside one archive folder, then
 * reads, replaces or removes that file. The three operations share chooseArchiveFile, which runs
 * the requester and passes its name buffer to archiveFilePath, where names are refused before a
 * path exists. Saving and deleting return the choice itself when no file was chosen, so a cancel
 * gives 0 and a failure -1, while reading folds both into -1.
 */
#include "archives/archive_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "archives/archives.h"
#include "format/file_io.h"
#include "format/operator_dirs.h"
#include "host/res.h"
#include "host/ureq.h"
#include "montavo3.h"
#include "operator_log.h"

namespace {

constexpr int16_t kNameBytes = 2000;
constexpr int16_t kSaveEntryBytes = 40;  // what the save requester's name field holds

// Gives the id of the requester's title in the editor's strings; a mode other than save and delete
// gets 1000.
int32_t titleString(int32_t mode) {
  if (mode == kUreqFileSave) return 900;
  return mode == kUreqFileDelete ? 1100 : 1000;
}

const char* extensionOf(int32_t kind) { return kind == kMoveArchive ? ".mom" : ".moc"; }

// "$KVHOME/programs/montavo3/archives/comp/" or ".../move/"; empty (logged) without KVHOME.
std::string folderOf(const OperatorState* state, int32_t kind) {
  if (state->home.empty()) {
    MO3_ERROR("KVHOME is not set: there is no archive folder");
    return {};
  }
  return state->home + (kind == kMoveArchive ? kMoveArchivesDir : kCompArchivesDir) + "/";
}

// Why a name cannot be an archive of the folder, or null when it can.
const char* refusal(const char* name, size_t size, size_t length) {
  const std::string_view text(name, length);
  if (length == 0) return "is empty";
  if (length == size) return "has no end";
  // The scan starts at the terminator and expects zeros to the end of the buffer. The bytes "ab",
  // NUL, "cd" have length 2 and are refused here instead of passing as "ab".
  if (std::any_of(name + length, name + size, [](char c) { return c != 0; })) return "holds a NUL";
  if (text.find_first_of("/\\") != std::string_view::npos) return "holds a path separator";
  // Two dots in a row are refused anywhere, so "a..b" fails as well.
  if (text.find("..") != std::string_view::npos) return "holds \"..\"";
  return nullptr;
}

}  // namespace

bool archiveFilePath(OperatorState* state, int32_t kind, const char* name, size_t size,
                     std::string* path) {
  const size_t length = strnlen(name, size);
  if (const char* why = refusal(name, size, length)) {
    // The name may lack a terminator, so it is printed by length, at most 200 bytes of it.
    MO3_ERROR("the archive name \"%.*s\" %s; refused", static_cast<int>(std::min<size_t>(length, 200)), name, why);
    return false;
  }
  const std::string folder = folderOf(state, kind);
  if (folder.empty()) return false;
  *path = folder + std::string(name, length) + extensionOf(kind);
  return true;
}

int32_t chooseArchiveFile(OperatorState* state, int32_t kind, int32_t mode, std::string* path) {
  const std::string folder = folderOf(state, kind);
  if (folder.empty()) return kArchiveFailed;
  // Must start zeroed: refusal takes a non-zero byte after the terminator as a NUL inside the
  // name.
  char name[kNameBytes] = {};
  char entry[kNameBytes] = {};
  UreqFileRecord record{};
  record.title = resGetString(state->editor.strings, titleString(mode));
  // The record only borrows this pointer, so folder has to live until the request returns.
  record.directory = folder.c_str();
  record.reserved = 0;
  record.mode = mode;
  record.name = name;
  record.nameSize = kNameBytes;
  record.entry = entry;
  record.entrySize = mode == kUreqFileSave ? kSaveEntryBytes : kNameBytes;
  if (ureqFileRequest(&record) != 0) {
    MO3_ERROR("the file requester for %s failed", folder.c_str());
    // Loading and deleting only log a failed requester, whereas a refused name further down shows
    // the message in every mode.
    if (mode == kUreqFileSave) showArchiveError(state, kind);
    return kArchiveFailed;
  }
  if (record.result == kUreqFileCancelled) return kArchiveCancelled;
  if (!archiveFilePath(state, kind, name, sizeof name, path)) {
    showArchiveError(state, kind);
    return kArchiveFailed;
  }
  return kArchiveChosen;
}

int32_t readChosenArchive(OperatorState* state, int32_t kind, std::vector<uint8_t>* bytes,
                          std::string* path) {
  if (chooseArchiveFile(state, kind, kUreqFileLoad, path) != kArchiveChosen) return -1;
  if (readWholeFile(*path, bytes) != 0) {
    MO3_ERROR("cannot read the archive %s", path->c_str());
    return -1;
  }
  return 0;
}

int32_t saveArchive(OperatorState* state, int32_t kind,
                    const std::function<int32_t(ByteWriter*)>& write) {
  std::string path;
  const int32_t chosen = chooseArchiveFile(state, kind, kUreqFileSave, &path);
  if (chosen != kArchiveChosen) return chosen;
  ByteWriter out;
  // The order matters: when write fails, replaceFile is not reached and an existing archive of
  // that name stays as it was.
  if (write(&out) != 0 || replaceFile(path, out.bytes) != 0) {
    MO3_ERROR("the archive %s was not written", path.c_str());
    showArchiveError(state, kind);
    return -1;
  }
  return 0;
}

int32_t deleteArchive(OperatorState* state, int32_t kind) {
  std::string path;
  const int32_t chosen = chooseArchiveFile(state, kind, kUreqFileDelete, &path);
  if (chosen != kArchiveChosen) return chosen;
  if (std::remove(path.c_str()) != 0) {
    MO3_ERROR("cannot remove the archive %s: %s", path.c_str(), std::strerror(errno));
    return -1;
  }
  return 0;
}
