/*
 * Keeps a copy of the composition beside the settings file while the editor is open. A commit
 * either writes at once or sets recoveryPending, and the editor loop's polling of flushRecovery
 * writes the waiting change when its interval is over. Both routes share recoveryWrittenAt, which
 * offerRecovery resets, so it has to run before the first commit of an opening.
 */
#include "editor/recovery.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>

#include "entry/yes_no_question.h"
#include "format/settings_codec.h"
#include "format/settings_path.h"
#include "host/res.h"
#include "model/layers.h"
#include "montavo3.h"
#include "operator_log.h"
#include "settings/settings_file.h"

namespace {

constexpr int32_t kRestoreQuestion = 1500;
constexpr int32_t kRestoreNoLine = 1501;

void writeRecovery(OperatorState* state, int64_t nowMs) {
  const std::string path = recoveryFilePath(state->composition);
  // Time and flag are set before the save and whatever its result, so a failing write is not
  // repeated on every pass of the editor loop.
  state->editor.recoveryWrittenAt = nowMs;
  state->editor.recoveryPending = 0;
  // A failed write is logged where it fails and tried again at the next change.
  if (!path.empty()) saveSettingsFileAs(&state->composition, path);
}

// Whether `a` was last modified after `b`; a missing `b` is older than anything.
bool newerThan(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (stat(a.c_str(), &sa) != 0) return false;
  if (stat(b.c_str(), &sb) != 0) return true;
  // Nanoseconds decide only within the same second; equal times count as not newer.
  if (sa.st_mtim.tv_sec != sb.st_mtim.tv_sec) return sa.st_mtim.tv_sec > sb.st_mtim.tv_sec;
  return sa.st_mtim.tv_nsec > sb.st_mtim.tv_nsec;
}

}  // namespace

std::string recoveryFilePath(const Composition& c) {
  const std::string settings = settingsFilePath(c);
  return settings.empty() ? settings : settings + kRecoverySuffix;
}

int64_t recoveryClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void noteCommittedChangeAt(OperatorState* state, int64_t nowMs) {
  const int64_t last = state->editor.recoveryWrittenAt;
  // A last time of 0 means nothing was written since the opening, so the first change goes out at
  // once. After a write at 5000, a change at 5400 waits and one at 6000 is written.
  if (last == 0 || nowMs - last >= kRecoveryIntervalMs) writeRecovery(state, nowMs);
  else state->editor.recoveryPending = 1;
}

int32_t flushRecoveryAt(OperatorState* state, int64_t nowMs) {
  if (state->editor.recoveryPending != 1) return -1;
  const int64_t due = state->editor.recoveryWrittenAt + kRecoveryIntervalMs;
  // With a write at 5000 and a change waiting, a call at 5400 returns 600.
  if (nowMs < due) return static_cast<int32_t>(due - nowMs);
  writeRecovery(state, nowMs);
  return -1;
}

void noteCommittedChange(OperatorState* state) { noteCommittedChangeAt(state, recoveryClockMs()); }

int32_t flushRecovery(OperatorState* state) { return flushRecoveryAt(state, recoveryClockMs()); }

void offerRecovery(OperatorState* state) {
  state->editor.recoveryWrittenAt = 0;
  state->editor.recoveryPending = 0;
  Composition& c = state->composition;
  const std::string path = recoveryFilePath(c);
  if (path.empty() || !newerThan(path, settingsFilePath(c))) return;
  if (!askYesNo(state, resGetString(state->editor.strings, kRestoreQuestion),
                resGetString(state->editor.strings, kRestoreNoLine)))
    return;
  // The layers already loaded are freed before the recovery file is read into the same
  // composition; if that read fails, the settings are loaded again.
  freeAllLayers(&c.layers);
  if (readSettingsFileFrom(&c, path) != 0) {
    MO3_WARNING("the recovery file %s cannot be read; the saved composition is used", path.c_str());
    loadSettings(state);
    return;
  }
  // With modified left at 0, closing the editor would tell the host not to invalidate the
  // operator, although the restored work differs from the settings file.
  c.modified = 1;
}

void removeRecoveryFile(const OperatorState* state) {
  const std::string path = recoveryFilePath(state->composition);
  if (!path.empty()) std::remove(path.c_str());
}
