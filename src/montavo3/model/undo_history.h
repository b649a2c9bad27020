// Undo and redo: whole-composition snapshots, oldest first, at most kUndoDepth each.
//
// A snapshot is one heap block: the record below, then a copy of every layer, each
// followed by copies of its keys. The copies' lists link inside the block, their paths
// are null, and freeing the block frees them all. Of the composition's own fields a
// snapshot keeps those its field table marks for undo; the grid, snap and view
// options are not among them.
#pragma once

#include <cstdint>

#include "composition.h"

struct OperatorState;

constexpr int32_t kUndoDepth = 50;

struct UndoSnapshot {
  ListNode link;
  int32_t zoomedOut;
  // The kept fields; its layers are the copies, its currentLayer and currentKeyframe
  // the copies of the selection (or null), everything else is zero.
  Composition composition;
};

// Appends a snapshot of the composition to its history, dropping the oldest beyond
// kUndoDepth. 0, or -1 (logged) when memory runs out; the history is then unchanged.
int32_t pushUndo(OperatorState* state);
int32_t pushRedo(OperatorState* state);
// Frees the newest undo snapshot: the command that pushed it changed nothing.
void dropNewestUndo(OperatorState* state);
// Frees the newest redo snapshot: a redo step that could not be taken.
void dropNewestRedo(OperatorState* state);

// A change that may turn out to change nothing takes its snapshot first and puts it on
// the undo history only when it is committed, so that dropping it never costs an older
// step. Null (logged) when memory runs out.
UndoSnapshot* takeUndoSnapshot(const OperatorState* state);
// Appends a taken snapshot to the undo history, which owns it from then on, dropping
// the oldest beyond kUndoDepth.
void pushTakenUndo(OperatorState* state, UndoSnapshot* snapshot);
void freeUndoSnapshot(UndoSnapshot* snapshot);
// True when the composition's kept fields, layers and keys are those of the snapshot:
// whatever ran since it was taken changed nothing that undo would bring back.
bool snapshotMatches(const OperatorState* state, const UndoSnapshot* snapshot);
// Replaces the composition by the newest snapshot of the history, frees that snapshot,
// rebuilds every path and moves currentFrame to the restored current key. Nothing
// happens when the history is empty. 0, or -1 (logged) when memory runs out; the
// composition and the history are then unchanged.
int32_t restoreUndo(OperatorState* state);
int32_t restoreRedo(OperatorState* state);
// Frees every snapshot of the redo history.
void clearRedoHistory(OperatorState* state);
// Frees every snapshot of both histories.
void clearUndoHistories(OperatorState* state);
