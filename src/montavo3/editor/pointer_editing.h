// Editing in the preview with the pointer and the cursor keys: the drag modes and the
// hit test of a left-button press when no drag is on.
#pragma once

#include <cstdint>

#include "editor/drag_session.h"

struct OperatorState;
struct EditorLoop;
struct UgMessage;

// Starts a drag mode (the commands' buttons, or a preview handle with byButton 0).
void beginDrag(OperatorState* state, EditorLoop* loop, DragMode mode, int32_t byButton);
// One step of the active mode for a key message (kind 1); true when the dragged value
// changed (the loop then drains queued key repeats).
bool dragKey(OperatorState* state, EditorLoop* loop, const UgMessage& message);
// One step for a pointer message (kind 2).
void dragPointer(OperatorState* state, EditorLoop* loop, const UgMessage& message);
void commitDrag(OperatorState* state, EditorLoop* loop);
void cancelDrag(OperatorState* state, EditorLoop* loop);
// A left-button press at a screen position with no drag mode on.
void hitTestPreview(OperatorState* state, EditorLoop* loop, int32_t x, int32_t y);
