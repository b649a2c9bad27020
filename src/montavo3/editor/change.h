// The order every command and drag follows: an undo snapshot before the first change,
// the change, modified, the path rebuild, the panel updaters, the preview refresh last.
//
// A change takes its snapshot when it begins but puts it on the undo history only when
// it is committed, so a command that turns out to change nothing, or is cancelled,
// costs no older step of the history (not even when the history is full).
#pragma once

#include <cstdint>

struct OperatorState;
struct EditorLoop;
struct Layer;
struct UgMessage;
struct UndoSnapshot;

struct PendingChange {
  UndoSnapshot* snapshot = nullptr;  // owned until committed or cancelled
};

// What commitChange does after setting modified.
enum ChangeSteps : uint32_t {
  kRebuildCurrentPath = 1,  // the current layer's motion path
  kRebuildAllPaths = 2,
  kUpdatePanel = 4,         // updateLayerNavigation and updateCurrentTab
  kRefreshPreview = 8,
  kChangeStepsAll = kRebuildCurrentPath | kUpdatePanel | kRefreshPreview,
};

// Takes the snapshot of the composition. 0, or -1 (logged) when memory runs out: the
// command must then change nothing.
int32_t beginChange(OperatorState* state, PendingChange* change);
// Pushes the snapshot onto the undo history, sets modified and does the steps.
void commitChange(OperatorState* state, PendingChange* change, uint32_t steps);
// Frees the snapshot: nothing changed.
void cancelChange(OperatorState* state, PendingChange* change);

// The panel updaters and the preview refresh after a change that is not an edit (a
// selection or a view change): no snapshot and no modified.
void showViewChange(OperatorState* state, uint32_t steps);

// The slider protocol for a slider whose value changes the picture: events 1 to 4 of
// the message, with the drag underlay while the slider is held. store puts a value
// into the composition (clamped to its range).
using SliderStore = void (*)(OperatorState* state, int32_t value);
void runSliderProtocol(OperatorState* state, EditorLoop* loop, const UgMessage& message,
                       SliderStore store);
