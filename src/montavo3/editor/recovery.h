// The recovery file: while the editor is open, every committed change is written to a
// file beside the settings file (at most once a second, through the same safe
// replacement), so that a crash or a killed process loses at most the last second of
// work. Saving the settings file on close removes it; the next opening offers a
// recovery file that is newer than the settings file.
#pragma once

#include <cstdint>
#include <string>

struct Composition;
struct OperatorState;

// The recovery file's name is the settings file's with this added.
constexpr const char* kRecoverySuffix = ".recovery";
// A change written at most this often.
constexpr int64_t kRecoveryIntervalMs = 1000;

// The settings file's full path with ".recovery" added; empty when there is no
// settings file.
std::string recoveryFilePath(const Composition& c);

// Called by every committed change: writes the composition to the recovery file now,
// or, when the last write is less than a second old, leaves the change waiting for
// flushRecovery or the next commit.
void noteCommittedChange(OperatorState* state);
// Writes a waiting change once its second has passed. The milliseconds until a
// waiting change is due (the editor loop's receive timeout), or -1 when none waits.
int32_t flushRecovery(OperatorState* state);
// The same two at a given time of the editor's clock.
void noteCommittedChangeAt(OperatorState* state, int64_t nowMs);
int32_t flushRecoveryAt(OperatorState* state, int64_t nowMs);
// The editor's clock: steady milliseconds.
int64_t recoveryClockMs();

// Called when the editor opens, after the settings are loaded and before the sources
// are checked: forgets the last opening's writes and, when a recovery file newer than
// the settings file exists, asks whether to restore it. Restored, the composition is
// the recovery file's and modified is 1.
void offerRecovery(OperatorState* state);
// Removes the recovery file once the settings file holds everything; a missing one is
// fine.
void removeRecoveryFile(const OperatorState* state);
