// The gadget commands, one function per group. Each looks at the element the gadget
// message names; when it is one of its gadgets it runs the command and returns true,
// else it returns false and does nothing. The loop asks them in turn.
#pragma once

#include "host/ug.h"

struct OperatorState;
struct EditorLoop;

// Tabs, view switch, zoom, collapse, placement, exit.
bool runViewCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message);
// Layer and key navigation, layer order, play, undo and redo, fast preview, the time
// slider and frame steps, save now.
bool runNavigationCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message);
// The time scrub button and slider, the value panel's toggles.
bool runAuxPanelCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message);
// One per tab page.
bool runBackgroundCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message);
bool runLayerCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message);
bool runLookCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message);
bool runTimingCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message);
bool runKeyCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message);
bool runExtrasCommand(OperatorState* state, EditorLoop* loop, const UgMessage& message);
