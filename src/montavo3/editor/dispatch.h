// What the editor's loop does with one message, by its kind.
#pragma once

#include "host/ug.h"

struct OperatorState;
struct EditorLoop;

// Handles the message. True when handling it took a further message from the queue
// (the one that ended the draining of key repeats), which is then in next and must be
// dispatched at once.
bool dispatchMessage(OperatorState* state, EditorLoop* loop, const UgMessage& message,
                     UgMessage* next);
// A close message, and the exit button: cancels the active drag mode, else leaves the
// editor after this message.
void closeOrCancelDrag(OperatorState* state, EditorLoop* loop);
